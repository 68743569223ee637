0object P: TFuzzPanel
  object A: TFuzzPanel
    object B: TFuzzPanel
    end
  end
end

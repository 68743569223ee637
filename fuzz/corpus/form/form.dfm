0object MainForm: TFuzzPanel
  Width = 320
  Height = 240
  Color = $00FF8000
  object Timer1: TTimer
    Interval = 250
    OnTimer = KnownTimer
  end
  object PaintBox1: TPaintBox
    Align = alClient
    Cursor = crHandPoint
  end
end

object MeterForm: TForm
  Width = 240
  Height = 190
  object SMeter1: TSMeter
    Left = 8
    Top = 4
    Width = 225
    Height = 180
    AntiAliased = aaQuadral
    IndMaximum = 60
    IndMinimum = 10
    OnOverMax = SMeter1OverMax
    OnOverMin = SMeter1OverMin
  end
end

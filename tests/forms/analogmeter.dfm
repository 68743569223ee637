object MeterForm: TForm
  Width = 220
  Height = 200
  object Level: TAnalogMeter
    Left = 8
    Top = 8
    Width = 200
    Height = 180
    Caption = 'dB'
    Min = -42.0
    Max = 6.0
    Value = -42.0
    TickCount = 9
    TickDigits = 0
    ShowTicksScale = True
    LowZoneValue = -12.0
    HighZoneValue = 0.0
    onChange = LevelChange
    onRiseAboveHigh = LevelRiseAboveHigh
    onFallBelowHigh = LevelFallBelowHigh
    onRiseAboveLow = LevelRiseAboveLow
    onFallBelowLow = LevelFallBelowLow
  end
end

object Gallery: TForm
  Width = 420
  Height = 196
  object Linear: TAnalogMeter
    Left = 6
    Top = 6
    Width = 200
    Height = 180
    Caption = 'dB'
    Min = -42.0
    Max = 6.0
    Value = -4.0
    TickCount = 9
    TickDigits = 0
    ShowTicksScale = True
    LowZoneValue = -12.0
    HighZoneValue = 0.0
  end
  object Logarithmic: TAnalogMeter
    Left = 214
    Top = 6
    Width = 200
    Height = 180
    Caption = 'Hz'
    Min = 10.0
    Max = 10000.0
    Value = 700.0
    TickCount = 4
    TickDigits = 0
    LogScale = True
    ValueDigits = 0
    AngularRange = 180
    ShowTicksScale = True
    LowZoneValue = 100.0
    HighZoneValue = 3000.0
    NeedleWidth = 3
  end
end

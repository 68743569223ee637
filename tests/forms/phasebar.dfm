object MeterForm: TForm
  Width = 200
  Height = 170
  object Phase1: TPhaseMeter
    Left = 4
    Top = 4
    Width = 121
    Height = 121
    Caption = 'I/Q'
    TickColor = clWhite
    Font.Color = clSilver
    onChange = Phase1Change
    onResize = Phase1Resize
  end
  object Bar1: TAdvanceBar
    Left = 4
    Top = 132
    Width = 121
    Height = 14
    BarColor = clLime
    Max = 100
    Position = 40
    OnMouseDown = Bar1MouseDown
  end
  object Bar2: TAdvanceBar
    Left = 140
    Top = 4
    Width = 15
    Height = 121
    BarColor = clYellow
    Max = 10
    Orientation = 1
    Position = 7
  end
end

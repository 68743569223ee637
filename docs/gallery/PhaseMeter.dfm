object Gallery: TForm
  Width = 290
  Height = 150
  object Phase: TPhaseMeter
    Left = 6
    Top = 6
    Width = 136
    Height = 136
    Caption = 'Deg.'
    Value = 45
    Font.Color = clYellow
  end
  object IQ: TPhaseMeter
    Left = 148
    Top = 6
    Width = 136
    Height = 136
    Caption = 'I/Q'
    Value = -120
    Thickness = 8
    TickCount = 9
    OKZoneColor = clGreen
    TickColor = clWhite
    Font.Color = clSilver
  end
end

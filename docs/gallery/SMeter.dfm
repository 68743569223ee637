object Gallery: TForm
  Width = 422
  Height = 380
  object Plain: TSMeter
    Left = 6
    Top = 6
    Width = 200
    Height = 160
    Position = 62
  end
  object Smooth: TSMeter
    Left = 214
    Top = 6
    Width = 200
    Height = 160
    Position = 62
    AntiAliased = aaQuadral
  end
  object Left: TSMeter
    Left = 6
    Top = 174
    Width = 200
    Height = 200
    Position = 35
    Style = LeftStyle
    AntiAliased = aaBiline
  end
  object Right: TSMeter
    Left = 214
    Top = 174
    Width = 200
    Height = 200
    FaceColor = clBlack
    TicksColor = clWhite
    ValueColor = clYellow
    CaptionColor = clWhite
    ArrowColor = clWhite
    Position = 50
    Style = RightStyle
    Caption = 'dB over S9'
    AntiAliased = aaTriline
  end
end

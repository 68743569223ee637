object Gallery: TForm
  Width = 478
  Height = 192
  object Centre: TSMeter
    Left = 6
    Top = 6
    Width = 225
    Height = 180
    Position = 62
    AntiAliased = aaQuadral
    Caption = 'S-units'
  end
  object Left: TSMeter
    Left = 246
    Top = 6
    Width = 225
    Height = 180
    Position = 35
    Style = LeftStyle
  end
end

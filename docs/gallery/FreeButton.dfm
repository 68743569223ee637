object Gallery: TForm
  Width = 362
  Height = 80
  object Plain: TFreeButton
    Left = 6
    Top = 6
    Caption = 'Plain'
    AutoLightColor = False
  end
  object Emerald: TFreeButton
    Left = 95
    Top = 6
    LightColor = clYellow
    CustomColor = ccEmerald
    Caption = 'Emerald'
    AutoLightColor = False
  end
  object Sapphire: TFreeButton
    Left = 184
    Top = 6
    LightColor = clAqua
    CustomColor = ccSapphire
    Caption = 'Sapphire'
    AutoLightColor = False
  end
  object Ruby: TFreeButton
    Left = 273
    Top = 6
    CustomColor = ccRuby
    Caption = 'Ruby'
  end
  object Steel: TFreeButton
    Left = 6
    Top = 43
    CustomColor = ccBrushedSteel
    Caption = 'Steel'
    AutoLightColor = False
  end
  object Gold: TFreeButton
    Left = 95
    Top = 43
    Down = True
    CustomColor = ccOldGold
    Caption = 'Down'
    AutoLightColor = False
  end
  object Night: TFreeButton
    Left = 184
    Top = 43
    CustomColor = ccNight
    Caption = 'Night'
    TextPosition = tpMiddleLeft
  end
  object NoLamp: TFreeButton
    Left = 273
    Top = 43
    CustomColor = ccRoyalPurple
    Caption = 'No lamp'
    DrawLight = False
  end
end

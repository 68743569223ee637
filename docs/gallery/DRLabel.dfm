object Gallery: TForm
  Width = 330
  Height = 120
  Font.Size = 12
  object NoFrame: TDRLabel
    Left = 8
    Top = 8
    Caption = 'boNone'
  end
  object Single: TDRLabel
    Left = 8
    Top = 36
    Caption = 'boSingle'
    Border = boSingle
  end
  object Raised: TDRLabel
    Left = 8
    Top = 64
    Caption = 'boRaised'
    Border = boRaised
  end
  object Lowered: TDRLabel
    Left = 8
    Top = 92
    Caption = 'boLowered'
    Border = boLowered
  end
  object Flat: TDRLabel
    Left = 150
    Top = 8
    Caption = '7050.000 kHz'
    Ctl3D = False
  end
  object Deep1: TDRLabel
    Left = 150
    Top = 36
    Caption = '7050.000 kHz'
    ShadowColor = clGray
  end
  object Deep2: TDRLabel
    Left = 150
    Top = 64
    Caption = '7050.000 kHz'
    ShadowColor = clGray
    Deep = 2
  end
  object Readout: TDRLabel
    Left = 150
    Top = 92
    Caption = '14.230 MHz'
    Border = boLowered
    ShadowColor = clSilver
    Deep = 2
    Font.Color = clBlue
  end
end

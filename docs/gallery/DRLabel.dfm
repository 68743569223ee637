object Gallery: TForm
  Width = 330
  Height = 120
  object NoFrame: TDRLabel
    Left = 8
    Top = 8
    Caption = 'boNone'
    Font.Size = 12
  end
  object Single: TDRLabel
    Left = 8
    Top = 36
    Caption = 'boSingle'
    Border = boSingle
    Font.Size = 12
  end
  object Raised: TDRLabel
    Left = 8
    Top = 64
    Caption = 'boRaised'
    Border = boRaised
    Font.Size = 12
  end
  object Lowered: TDRLabel
    Left = 8
    Top = 92
    Caption = 'boLowered'
    Border = boLowered
    Font.Size = 12
  end
  object Flat: TDRLabel
    Left = 150
    Top = 8
    Caption = '7050.000 kHz'
    Ctl3D = False
    Font.Size = 12
  end
  object Deep1: TDRLabel
    Left = 150
    Top = 36
    Caption = '7050.000 kHz'
    ShadowColor = clGray
    Font.Size = 12
  end
  object Deep2: TDRLabel
    Left = 150
    Top = 64
    Caption = '7050.000 kHz'
    ShadowColor = clGray
    Deep = 2
    Font.Size = 12
  end
  object Readout: TDRLabel
    Left = 150
    Top = 92
    Caption = '14.230 MHz'
    Border = boLowered
    ShadowColor = clSilver
    Deep = 2
    Font.Color = clBlue
    Font.Size = 12
  end
end

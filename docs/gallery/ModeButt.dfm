object Gallery: TForm
  Width = 392
  Height = 38
  object ModeAM: TModeButt
    Left = 4
    Top = 6
    Type = bAM
  end
  object ModeECSS: TModeButt
    Left = 59
    Top = 6
    Type = bECSS
  end
  object ModeFM: TModeButt
    Left = 114
    Top = 6
    Type = bFM
  end
  object ModeLSB: TModeButt
    Left = 169
    Top = 6
    Type = bLSB
  end
  object ModeUSB: TModeButt
    Left = 224
    Top = 6
    Down = True
    Type = bUSB
  end
  object ModeCW: TModeButt
    Left = 279
    Top = 6
    Type = bCW
  end
  object ModeDRM: TModeButt
    Left = 334
    Top = 6
    Type = bDRM
  end
end

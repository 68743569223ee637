object Gallery: TForm
  Width = 250
  Height = 110
  object Level: TAdvanceBar
    Left = 6
    Top = 6
    Width = 160
    Height = 14
    BarColor = clLime
    Max = 100
    Position = 40
  end
  object Peak: TAdvanceBar
    Left = 6
    Top = 26
    Width = 160
    Height = 14
    BackColor = clNavy
    BarColor = clRed
    Max = 100
    Position = 85
  end
  object Empty: TAdvanceBar
    Left = 6
    Top = 46
    Width = 160
    Height = 14
    BackColor = clGray
    BarColor = clYellow
    Max = 100
  end
  object Left: TAdvanceBar
    Left = 180
    Top = 6
    Width = 14
    Height = 96
    BarColor = clYellow
    Max = 10
    Orientation = 1
    Position = 7
  end
  object Right: TAdvanceBar
    Left = 202
    Top = 6
    Width = 14
    Height = 96
    BackColor = clGray
    BarColor = clGreen
    Max = 10
    Orientation = 1
    Position = 3
  end
end

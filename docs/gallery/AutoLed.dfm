object Gallery: TForm
  Width = 190
  Height = 44
  Color = clSilver
  object GreenOn: TAutoLed
    Left = 6
    Top = 14
    Value = True
  end
  object GreenOff: TAutoLed
    Left = 28
    Top = 14
  end
  object RedOn: TAutoLed
    Left = 50
    Top = 14
    TrueColor = clRed
    Value = True
  end
  object YellowOn: TAutoLed
    Left = 72
    Top = 14
    TrueColor = clYellow
    Value = True
  end
  object BlueOn: TAutoLed
    Left = 94
    Top = 14
    TrueColor = clBlue
    Value = True
  end
  object DarkOff: TAutoLed
    Left = 116
    Top = 14
    FalseColor = clGray
  end
  object Big: TAutoLed
    Left = 146
    Top = 6
    Width = 32
    Height = 32
    TrueColor = clRed
    Value = True
  end
end

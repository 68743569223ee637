object Gallery: TForm
  Width = 386
  Height = 62
  object Small: TVoButt
    Left = 6
    Top = 6
    Caption = 'AGC'
  end
  object Medium: TVoButt
    Left = 51
    Top = 6
    Caption = '2.4k'
    Size = Medium
  end
  object Big: TVoButt
    Left = 116
    Top = 6
    Caption = 'Noise blanker'
    Size = Big
  end
  object Grey: TVoButt
    Left = 240
    Top = 6
    Caption = 'Record'
    Size = Grey
  end
  object SmallUp: TVoButt
    Left = 6
    Top = 34
    Down = False
    Caption = 'AGC'
  end
  object MediumUp: TVoButt
    Left = 51
    Top = 34
    Down = False
    Caption = '6k'
    Size = Medium
  end
  object BigUp: TVoButt
    Left = 116
    Top = 34
    Down = False
    Caption = 'Notch'
    Size = Big
  end
  object GreyUp: TVoButt
    Left = 240
    Top = 34
    Down = False
    Caption = 'Record'
    Size = Grey
  end
end

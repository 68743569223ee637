object KeyForm: TForm
  Width = 260
  Height = 70
  object Mode1: TModeButt
    Left = 4
    Top = 4
    Type = bAM
    OnClick = Mode1Click
  end
  object Mode2: TModeButt
    Left = 59
    Top = 4
    Type = bFM
    RadioButton = False
    OnClick = Mode2Click
  end
  object Mode3: TModeButt
    Left = 114
    Top = 4
    Down = True
  end
  object Key1: TVoButt
    Left = 4
    Top = 40
    RadioButton = True
    Caption = '2.4k'
    Size = Medium
    OnClick = Key1Click
  end
  object Key2: TVoButt
    Left = 67
    Top = 40
    RadioButton = True
    Caption = '6k'
    Size = Medium
    OnMouseDown = Key2MouseDown
  end
end

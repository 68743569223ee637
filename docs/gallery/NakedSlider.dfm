object Gallery: TForm
  Width = 230
  Height = 110
  object Vertical: TNakedSlider
    Left = 8
    Top = 8
    Width = 24
    Height = 92
    Position = 40
  end
  object Stepped: TNakedSlider
    Left = 40
    Top = 8
    Width = 24
    Height = 92
    Position = 75
    ThumbStyle = tsStdLeft
  end
  object Bar: TNakedSlider
    Left = 76
    Top = 8
    Width = 144
    Height = 24
    Orientation = orHorizontal
    Position = 25
    ThumbStyle = tsBar4
  end
  object Square: TNakedSlider
    Left = 76
    Top = 42
    Width = 144
    Height = 24
    Orientation = orHorizontal
    Position = 60
    Style = bsRaised
    ThumbStyle = tsSquare1
  end
  object Flash: TNakedSlider
    Left = 76
    Top = 76
    Width = 144
    Height = 24
    Orientation = orHorizontal
    Position = 85
    ThumbStyle = tsDiamond3
    FlashColor = True
  end
end

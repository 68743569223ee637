object Gallery: TForm
  Width = 300
  Height = 130
  object Volume: TSlideBar
    Left = 8
    Top = 8
    Width = 24
    Height = 112
    Max = 20
    Position = 6
  end
  object Squelch: TSlideBar
    Left = 44
    Top = 8
    Width = 24
    Height = 112
    Max = 20
    Position = 14
    ThumbStyle = tsStdRight
  end
  object Gain: TSlideBar
    Left = 80
    Top = 8
    Width = 24
    Height = 112
    Max = 20
    Position = 10
    Style = bsRaised
    ThumbStyle = tsCircle1
    Ticks = False
  end
  object Tone: TSlideBar
    Left = 120
    Top = 8
    Width = 170
    Height = 24
    Orientation = orHorizontal
    Position = 30
    ThumbStyle = tsStdDown
  end
  object Balance: TSlideBar
    Left = 120
    Top = 48
    Width = 170
    Height = 24
    Labels = (
      'left'
      'centre'
      'right')
    Max = 2
    Orientation = orHorizontal
    Position = 1
    ThumbStyle = tsDiamond1
    TicksColor = clNavy
  end
  object Flash: TSlideBar
    Left = 120
    Top = 88
    Width = 170
    Height = 24
    Orientation = orHorizontal
    Position = 70
    ThumbStyle = tsBar1
    FlashColor = True
  end
end

object Gallery: TForm
  Width = 260
  Height = 150
  object Waterfall: TWFall
    Left = 40
    Top = 6
    Width = 210
    Height = 100
    BackColor = clNavy
  end
  object Time: VexVScale
    Left = 4
    Top = 6
    Width = 36
    Height = 100
    Position = posLeft
    StartVal = -4
    StopVal = 0
  end
  object Frequency: VexHScale
    Left = 40
    Top = 108
    Width = 210
    Height = 36
    StartVal = 7000
    StopVal = 7200
  end
  object Pacer: TThreadedTimer
    Interval = 40
  end
end

object Gallery: TForm
  Width = 330
  Height = 180
  object Below: VexHScale
    Left = 50
    Top = 6
    Width = 230
    Height = 36
    StartVal = 14000
    StopVal = 14350
  end
  object Above: VexHScale
    Left = 50
    Top = 50
    Width = 230
    Height = 36
    Position = posTop
    Color = clSilver
    StartVal = 0
    StopVal = 24
  end
  object Centimetres: VexHScale
    Left = 50
    Top = 94
    Width = 230
    Height = 36
    UnitOfMeasure = umCentimetres
    Color = clWhite
  end
  object Backwards: VexHScale
    Left = 50
    Top = 138
    Width = 230
    Height = 36
    Color = clAqua
    Reverse = True
    StartVal = -10
    StopVal = 10
  end
  object Left: VexVScale
    Left = 6
    Top = 6
    Width = 40
    Height = 168
    Position = posLeft
    StartVal = -130
    StopVal = -30
  end
  object Right: VexVScale
    Left = 284
    Top = 6
    Width = 40
    Height = 168
    Color = clLime
    StartVal = 0
    StopVal = 10
  end
end

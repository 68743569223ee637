object SpectrumForm: TForm
  Width = 320
  Height = 200
  Color = clBtnFace
  object WFall1: TWFall
    Left = 40
    Top = 8
    Width = 200
    Height = 100
    BackColor = clNavy
    OnMouseDown = WFall1MouseDown
  end
  object VexHScale1: VexHScale
    Left = 40
    Top = 110
    Width = 200
    Height = 30
    StartVal = 7000
    StopVal = 7200
  end
  object VexVScale1: VexVScale
    Left = 0
    Top = 8
    Width = 40
    Height = 100
  end
  object Timer1: TThreadedTimer
    Interval = 50
    OnTimer = Timer1Timer
  end
end

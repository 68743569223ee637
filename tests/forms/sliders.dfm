object SliderForm: TForm
  Width = 200
  Height = 140
  object Volume: TSlideBar
    Left = 10
    Top = 10
    Width = 15
    Height = 100
    Labels = (
      'mute'
      'whisper'
      'soft')
    Max = 20
    Position = 2
    ThumbStyle = tsStdRight
    OnChange = VolumeChange
  end
  object Gain: TNakedSlider
    Left = 40
    Top = 60
    Width = 120
    Height = 20
    FlashColor = True
    ThumbStyle = tsBar1
    OnChange = GainChange
  end
end

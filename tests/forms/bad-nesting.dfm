object F: TForm
  Width = 300
  Height = 200
  object Panel1: TPanel
    Width = 280
    Height = 180
    object Bar: TSlideBar
      Left = 8
      Top = 8
      object Key: TVoButt
        Left = 4
      end
    end
  end
end

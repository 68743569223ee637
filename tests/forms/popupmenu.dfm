object MenuForm: TForm
  Width = 240
  Height = 200
  object Level: TAnalogMeter
    Left = 8
    Top = 8
    Width = 200
    Height = 180
    PopupMenu = LevelMenu
  end
  object LevelMenu: TPopupMenu
    OnPopup = LevelMenuPopup
    object Peak1: TMenuItem
      Caption = 'Peak hold'
      Checked = True
      OnClick = Peak1Click
    end
    object Line1: TMenuItem
      Caption = '-'
    end
    object Off1: TMenuItem
      Caption = 'Off'
      Enabled = False
      OnClick = Off1Click
    end
    object Reset1: TMenuItem
      Caption = 'Reset'
      OnClick = Reset1Click
    end
  end
end

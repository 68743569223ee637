object PanelForm: TForm
  Width = 300
  Height = 160
  object SMeter1: TSMeter
    Left = 4
    Top = 4
  end
  object Panel1: TPanel
    Left = 236
    Top = 4
    Width = 60
    Height = 120
    BevelInner = bvLowered
    Caption = 'Keys'
    Color = clTeal
    ParentColor = False
    HelpContext = 12
    object Panel2: TPanel
      Left = 6
      Top = 70
      Width = 48
      Height = 40
      BevelOuter = bvLowered
      BevelWidth = 2
      Caption = 'Mode'
    end
  end
end

object ButtonForm: TForm
  Width = 200
  Height = 60
  object Start: TFreeButton
    Left = 8
    Top = 12
    Caption = 'Start'
    CustomColor = ccEmerald
    OnClick = StartClick
  end
  object Rec: TFreeButton
    Left = 104
    Top = 12
    BackColor = clBtnFace
    Caption = 'Rec'
    DrawColor = clBtnShadow
    DrawLight = False
    OnClick = RecClick
  end
end

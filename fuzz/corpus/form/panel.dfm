1object Panel1: TFuzzPanel
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'It''s'#13#10'here'
  Font.Name = 'Tahoma'
  Font.Style = [fsBold, fsItalic]
  Level = 55.5
  Ratio = -1.5e-7
  Small = -128
  Big = $7FFFFFFFFFFFFFFF
  Tint = clBtnFace
  Mode = fmFast
  Flags = [ffA, ffC]
  Text = 'a' +
    'b'
  Lines = ( 'one' 'two' )
  Blob = { 00FF7F80 }
  Flag = True
  OnChange = KnownChange
  OnPress = Whatever
  object Item1: TFuzzItem
    Count = 4294967295
  end
  object Inner: TFuzzPanel
    object Label1: TLabel
      Caption = 'x'
      Transparent = True
    end
  end
end

object FrontPanel: TForm
  Left = 0
  Top = 0
  Width = 1180
  Height = 600
  Caption = 'ZUDADaru receiver front panel'
  Color = $003A3430
  object Title: TLabel
    Font.Color = clWhite
    Font.Style = [fsBold]
    Transparent = True
    Left = 16
    Top = 8
    Width = 640
    Height = 16
  end
  object LevelRuler: VexVScale
    Left = 16
    Top = 32
    Width = 40
    Height = 110
    Position = posLeft
    Color = $00C4D2D6
  end
  object LevelUnit: TLabel
    Left = 16
    Top = 146
    Width = 36
    Height = 14
    Alignment = taRightJustify
    Font.Color = clSilver
    Transparent = True
  end
  object Spectrum: TPaintBox
    Left = 56
    Top = 32
    Width = 640
    Height = 110
  end
  object Waterfall: TWFall
    Left = 56
    Top = 142
    Width = 640
    Height = 210
  end
  object FrequencyRuler: VexHScale
    Left = 56
    Top = 352
    Width = 640
    Height = 36
    Color = $00C4D2D6
  end
  object SMeter: TSMeter
    Left = 716
    Top = 32
    Width = 225
    Height = 180
    AntiAliased = aaQuadral
  end
  object PeakLabel: TLabel
    Left = 716
    Top = 216
    Width = 440
    Height = 16
    Font.Color = $005AC8FF
    Font.Style = [fsBold]
    Transparent = True
    Caption = 'peak S0'
  end
  object FramesLabel: TLabel
    Left = 716
    Top = 234
    Width = 225
    Height = 16
    Font.Color = clSilver
    Transparent = True
    Caption = 'meter redraw rate: -'
  end
  object TuningLabel: TLabel
    Left = 716
    Top = 252
    Width = 440
    Height = 16
    Font.Color = clSilver
    Transparent = True
  end
  object KeyPanel: TPanel
    Left = 48
    Top = 388
    Width = 397
    Height = 68
    BevelOuter = bvLowered
    Caption = ''
    Color = $002C2724
  end
end

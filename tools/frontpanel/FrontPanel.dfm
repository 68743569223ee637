object FrontPanel: TForm
  Left = 0
  Top = 0
  Width = 1180
  Height = 600
  Caption = 'ZUDADaru receiver front panel'
  Color = $003A3430
  Font.Name = 'DejaVu Sans'
  Font.Height = -11
  object Title: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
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
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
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
    Left = 48
    Top = 352
    Width = 668
    Height = 36
    Color = $00C4D2D6
  end
  object SMeter: TSMeter
    Left = 716
    Top = 32
    Width = 225
    Height = 180
    AntiAliased = aaQuadral
    Font.Name = 'DejaVu Sans'
  end
  object PeakLabel: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 716
    Top = 216
    Width = 440
    Height = 16
    Font.Color = $005AC8FF
    Font.Style = [fsBold]
    Transparent = True
    Caption = 'peak S0'
  end
  object TuningLabel: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 716
    Top = 236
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
    object AmKey: TModeButt
      Left = 8
      Top = 8
      Width = 51
      Height = 26
      Type = bAM
    end
    object EcssKey: TModeButt
      Left = 63
      Top = 8
      Width = 51
      Height = 26
      Type = bECSS
    end
    object FmKey: TModeButt
      Left = 118
      Top = 8
      Width = 51
      Height = 26
      Type = bFM
    end
    object LsbKey: TModeButt
      Left = 173
      Top = 8
      Width = 51
      Height = 26
      Type = bLSB
    end
    object UsbKey: TModeButt
      Left = 228
      Top = 8
      Width = 51
      Height = 26
      Type = bUSB
    end
    object CwKey: TModeButt
      Left = 283
      Top = 8
      Width = 51
      Height = 26
      Type = bCW
    end
    object DrmKey: TModeButt
      Left = 338
      Top = 8
      Width = 51
      Height = 26
      Type = bDRM
    end
    object Bandwidth2k4Key: TVoButt
      Left = 8
      Top = 38
      Width = 59
      Height = 22
      Size = Medium
      Caption = '2.4k'
      RadioButton = True
    end
    object Bandwidth6kKey: TVoButt
      Left = 71
      Top = 38
      Width = 59
      Height = 22
      Size = Medium
      Caption = '6k'
      RadioButton = True
    end
    object Bandwidth9kKey: TVoButt
      Left = 134
      Top = 38
      Width = 59
      Height = 22
      Size = Medium
      Caption = '9k'
      RadioButton = True
    end
    object Bandwidth12kKey: TVoButt
      Left = 197
      Top = 38
      Width = 59
      Height = 22
      Size = Medium
      Caption = '12k'
      RadioButton = True
    end
    object WfmKeyPanel: TPanel
      Left = 344
      Top = 38
      Width = 39
      Height = 22
      BevelOuter = bvNone
      Caption = ''
      Color = $002C2724
      object WfmKey: TVoButt
        Left = 0
        Top = 0
        Width = 39
        Height = 22
        Caption = 'WFM'
        RadioButton = True
      end
    end
  end
  object SliderSkin: TPaintBox
    Left = 461
    Top = 396
    Width = 225
    Height = 170
  end
  object VolumeCaption: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 473
    Top = 402
    Transparent = True
    Font.Color = $00B8B0AA
    Font.Style = [fsBold]
    Caption = 'VOL'
  end
  object SquelchCaption: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 543
    Top = 402
    Transparent = True
    Font.Color = $00B8B0AA
    Font.Style = [fsBold]
    Caption = 'SQL'
  end
  object RfGainCaption: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 609
    Top = 402
    Transparent = True
    Font.Color = $00B8B0AA
    Font.Style = [fsBold]
    Caption = 'RF GAIN'
  end
  object VolumeBar: TSlideBar
    Left = 475
    Top = 418
    Width = 20
    Height = 90
    ThumbStyle = tsStdRight
    FlashColor = True
    Frequency = 10
  end
  object SquelchBar: TSlideBar
    Left = 545
    Top = 418
    Width = 20
    Height = 90
    Max = 9
    Frequency = 1
    ThumbStyle = tsDiamond2
    TicksColor = $00B8B0AA
  end
  object RfGainBar: TSlideBar
    Left = 611
    Top = 418
    Width = 24
    Height = 90
    Min = -30
    Max = 30
    Frequency = 10
    Thickness = 4
    Style = bsRaised
    ThumbStyle = tsBar4
    TicksColor = $00B8B0AA
  end
  object VolumeValue: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 501
    Top = 456
    Transparent = True
    Font.Color = $00B8B0AA
    Font.Style = [fsBold]
    Caption = ''
  end
  object SquelchValue: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 571
    Top = 456
    Transparent = True
    Font.Color = $00B8B0AA
    Font.Style = [fsBold]
    Caption = ''
  end
  object RfGainValue: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 639
    Top = 456
    Transparent = True
    Font.Color = $00B8B0AA
    Font.Style = [fsBold]
    Caption = ''
  end
  object ToneSlider: TNakedSlider
    Left = 501
    Top = 524
    Width = 150
    Height = 28
    Min = -10
    Max = 10
    ThumbStyle = tsBar2
    HandCursor = True
  end
  object AudioMeter: TAnalogMeter
    Left = 953
    Top = 32
    Width = 180
    Height = 170
    Caption = 'dB'
    Font.Name = 'DejaVu Sans'
    Min = -42.0
    Max = 6.0
    TickCount = 9
    TickDigits = 0
    ValueDigits = 1
    ShowTicksScale = True
    LowZoneColor = clLime
    OKZoneColor = clYellow
    HighZoneColor = clRed
    HighZoneValue = 0.0
    LowZoneValue = -12.0
  end
  object AudioMeterCaption: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 953
    Top = 204
    Width = 180
    Height = 14
    AutoSize = False
    Alignment = taCenter
    Font.Color = clSilver
    Transparent = True
    Caption = 'audio level'
  end
  object PhaseMeter: TPhaseMeter
    Left = 716
    Top = 270
    Width = 121
    Height = 121
    Caption = 'I/Q'
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Font.Color = clSilver
    OKZoneColor = $00804000
  end
  object PhaseMeterCaption: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 716
    Top = 393
    Width = 121
    Height = 14
    AutoSize = False
    Alignment = taCenter
    Font.Color = clSilver
    Transparent = True
    Caption = 'I/Q phase'
  end
  object BufferBar: TAdvanceBar
    Left = 716
    Top = 411
    Width = 121
    Height = 14
    BackColor = $001E1814
    BarColor = $00FFA050
    Max = 100
  end
  object BufferLabel: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Left = 716
    Top = 429
    Width = 121
    Height = 16
    Font.Color = clSilver
    Transparent = True
    Caption = 'buffer: -'
  end
  object OverloadCaption: TLabel
    Font.Name = 'DejaVu Sans'
    Font.Height = -11
    Transparent = True
    Font.Color = clSilver
    Caption = 'OVL'
    Left = 853
    Top = 281
    Width = 28
    Height = 14
  end
  object OverloadLed: TAutoLed
    Left = 885
    Top = 280
    Width = 16
    Height = 16
    TrueColor = clRed
    FalseColor = $00141446
    Interval = 150
    Blink = True
  end
  object FrequencyReadout: TDRLabel
    AutoSize = False
    Alignment = taCenter
    Color = $00141810
    Font.Name = 'DejaVu Sans'
    Font.Height = -20
    Font.Style = [fsBold]
    Font.Color = $008CFF78
    ShadowColor = $00285A14
    Deep = 2
    Border = boLowered
    Left = 913
    Top = 270
    Width = 180
    Height = 36
  end
  object StartStopKey: TFreeButton
    Left = 853
    Top = 320
    Width = 83
    Height = 31
    CustomColor = ccEmerald
    Caption = 'Start'
  end
  object RecordKey: TFreeButton
    Left = 944
    Top = 320
    Width = 83
    Height = 31
    CustomColor = ccRuby
    Caption = 'Rec'
  end
  object StepPanel: TPanel
    Left = 48
    Top = 462
    Width = 397
    Height = 34
    BevelOuter = bvLowered
    Caption = ''
    Color = $002C2724
    object StepCaption: TLabel
      Font.Name = 'DejaVu Sans'
      Font.Height = -11
      Left = 8
      Top = 10
      Transparent = True
      Font.Color = $00B8B0AA
      Font.Style = [fsBold]
      Caption = 'STEP'
    end
    object Step10HzKey: TVoButt
      Left = 52
      Top = 6
      Width = 39
      Height = 22
      Caption = '10'
      RadioButton = True
    end
    object Step100HzKey: TVoButt
      Left = 95
      Top = 6
      Width = 39
      Height = 22
      Caption = '100'
      RadioButton = True
    end
    object Step1kHzKey: TVoButt
      Left = 138
      Top = 6
      Width = 39
      Height = 22
      Caption = '1k'
      RadioButton = True
    end
    object Step5kHzKey: TVoButt
      Left = 181
      Top = 6
      Width = 39
      Height = 22
      Caption = '5k'
      RadioButton = True
    end
    object Step9kHzKey: TVoButt
      Left = 224
      Top = 6
      Width = 39
      Height = 22
      Caption = '9k'
      RadioButton = True
    end
    object Step10kHzKey: TVoButt
      Left = 267
      Top = 6
      Width = 39
      Height = 22
      Caption = '10k'
      RadioButton = True
    end
    object Step100kHzKey: TVoButt
      Left = 310
      Top = 6
      Width = 39
      Height = 22
      Caption = '100k'
      RadioButton = True
    end
  end
  object BookmarkPanel: TPanel
    Left = 716
    Top = 484
    Width = 440
    Height = 106
    BevelOuter = bvLowered
    Caption = ''
    Color = $002C2724
    object BookmarkCaption: TLabel
      Font.Name = 'DejaVu Sans'
      Font.Height = -11
      Left = 8
      Top = 5
      Transparent = True
      Font.Color = $00B8B0AA
      Font.Style = [fsBold]
      Caption = 'BOOKMARKS'
    end
    object BookmarkStatus: TLabel
      Font.Name = 'DejaVu Sans'
      Font.Height = -11
      Left = 96
      Top = 5
      Width = 336
      Height = 14
      AutoSize = False
      Transparent = True
      Font.Color = clSilver
    end
    object BookmarkListArea: TPaintBox
      Font.Name = 'DejaVu Sans'
      Font.Height = -11
      Left = 8
      Top = 22
      Width = 336
      Height = 78
    end
    object BookmarkAddKey: TFreeButton
      Left = 352
      Top = 22
      Width = 80
      Height = 31
      CustomColor = ccSapphire
      Caption = 'Add'
    end
  end
  object AgcPanel: TPanel
    Left = 860
    Top = 400
    Width = 308
    Height = 32
    BevelOuter = bvLowered
    Caption = ''
    Color = $002C2724
    object AgcCaption: TLabel
      Font.Name = 'DejaVu Sans'
      Font.Height = -11
      Left = 8
      Top = 9
      Transparent = True
      Font.Color = $00B8B0AA
      Font.Style = [fsBold]
      Caption = 'AGC'
    end
    object AgcOffKey: TVoButt
      Left = 48
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Off'
      RadioButton = True
    end
    object AgcFastKey: TVoButt
      Left = 111
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Fast'
      RadioButton = True
    end
    object AgcMediumKey: TVoButt
      Left = 174
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Med'
      RadioButton = True
    end
    object AgcSlowKey: TVoButt
      Left = 237
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Slow'
      RadioButton = True
    end
  end
  object SideBandPanel: TPanel
    Left = 860
    Top = 440
    Width = 308
    Height = 32
    BevelOuter = bvLowered
    Caption = ''
    Color = $002C2724
    object SideBandCaption: TLabel
      Font.Name = 'DejaVu Sans'
      Font.Height = -11
      Left = 8
      Top = 9
      Transparent = True
      Font.Color = $00B8B0AA
      Font.Style = [fsBold]
      Caption = 'ECSS'
    end
    object SideBandBothKey: TVoButt
      Left = 48
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Both'
      RadioButton = True
    end
    object SideBandUpperKey: TVoButt
      Left = 111
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Upper'
      RadioButton = True
    end
    object SideBandLowerKey: TVoButt
      Left = 174
      Top = 5
      Width = 59
      Height = 22
      Size = Medium
      Caption = 'Lower'
      RadioButton = True
    end
  end
end

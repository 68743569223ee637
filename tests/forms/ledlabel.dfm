object IndicatorForm: TForm
  Width = 200
  Height = 60
  object Led1: TAutoLed
    Left = 8
    Top = 8
    TrueColor = clRed
    Blink = True
    Value = True
    Interval = 200
    OnTimer = Led1Timer
    OnMouseEnter = Led1MouseEnter
    OnMouseLeave = Led1MouseLeave
    OnClick = Led1Click
  end
  object Readout1: TDRLabel
    Left = 40
    Top = 8
    Caption = '7050.000 kHz'
    Border = boLowered
    BlinkInterval = 300
    Blink = blHiLo
    Deep = 2
  end
end

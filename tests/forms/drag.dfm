object DragForm: TForm
  Width = 220
  Height = 110
  object Meter1: TAnalogMeter
    Left = 8
    Top = 8
    Width = 100
    Height = 90
    Caption = 'dB'
    DragMode = dmAutomatic
    OnDragDrop = Meter1DragDrop
    OnDragOver = Meter1DragOver
    OnEndDrag = Meter1EndDrag
    OnMouseDown = Meter1MouseDown
    OnStartDrag = Meter1StartDrag
  end
  object Phase1: TPhaseMeter
    Left = 120
    Top = 8
    Width = 90
    Height = 90
    Caption = 'I/Q'
    OnDragDrop = Phase1DragDrop
    OnDragOver = Phase1DragOver
    OnEndDrag = Phase1EndDrag
    OnStartDrag = Phase1StartDrag
  end
end

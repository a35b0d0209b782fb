Procedure First()
  x = 1
EndProcedure
; IDE Options = PureBasic 6.00

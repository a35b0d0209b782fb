Procedure Init()
  x = 1
EndProcedure

Procedure  Draw (x.l )
EndProcedure  

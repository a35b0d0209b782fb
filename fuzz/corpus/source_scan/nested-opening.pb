Procedure Outer()
  a = 1
Procedure Inner()
EndProcedure

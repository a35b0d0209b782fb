x = 1ProcedureDLL Lib(h)EndProcedure; ExecutableFormat=Windows; CursorPosition=3

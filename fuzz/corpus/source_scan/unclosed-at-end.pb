Procedure Open(a
  b

object F: TForm
  Width = 100
  object W: TWFall
    Left = 'x'
  end
end

object AboutBox: TAboutBox
  BorderStyle = bsDialog
  Caption = 'バージョン情報'
  ClientHeight = 119
  ClientWidth = 260
  Color = clBtnFace
  Font.Charset = SHIFTJIS_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  object Lt1: TLabel
    Left = 0
    Top = 0
    Width = 260
    Height = 14
    Alignment = taCenter
    Anchors = []
    AutoSize = False
    Caption = 'Hygrel for WindowsR'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Lt2: TLabel
    Left = 0
    Top = 17
    Width = 260
    Height = 14
    Alignment = taCenter
    Anchors = []
    AutoSize = False
    Caption = 'version xxx'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Lcp1: TLabel
    Left = 0
    Top = 32
    Width = 260
    Height = 14
    Alignment = taCenter
    Anchors = [akLeft, akRight]
    AutoSize = False
    Caption = 'libvapcore.so.1  version xxx'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = []
    ParentFont = False
  end
  object Lcp2: TLabel
    Left = 0
    Top = 57
    Width = 260
    Height = 14
    Alignment = taCenter
    Anchors = [akLeft, akRight]
    AutoSize = False
    Caption = 'Copyright (C) 2026 Tessmark'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Times New Roman'
    Font.Style = []
    ParentFont = False
  end
  object Lurl: TLabel
    Left = 0
    Top = 77
    Width = 260
    Height = 14
    Alignment = taCenter
    Anchors = [akLeft, akRight]
    AutoSize = False
    Caption = 'https://www.tessmark.example/'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = [fsUnderline]
    ParentFont = False
    OnClick = LurlClick
  end
  object LogoImage: TImage
    Left = 8
    Top = 13
    Width = 41
    Height = 37
    Picture = 'hygrel'
  end
  object B_Ok: TButton
    Left = 104
    Top = 93
    Width = 65
    Height = 21
    Caption = 'OK'
    Font.Charset = SHIFTJIS_CHARSET
    Font.Color = clWindowText
    Font.Height = -12
    Font.Name = 'Tahoma'
    Font.Style = []
    ModalResult = 1
    ParentFont = False
    TabOrder = 0
  end
end

object Form1: TForm1
  Left = 168
  Top = 119
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Hygrel'
  ClientHeight = 179
  ClientWidth = 203
  Color = clBtnFace
  Font.Charset = SHIFTJIS_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'Tahoma'
  Font.Style = []
  Icon = 'hygrel'
  PopupMenu = PopupMenu1
  Position = poDesigned
  OnClose = FormClose
  OnCreate = FormCreate
  OnMouseDown = FormMouseDown
  object L_DB: TLabel
    Left = 26
    Top = 22
    Width = 101
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '・乾球温度 DB[℃]：'
    OnMouseDown = L_DBMouseDown
  end
  object L_RH: TLabel
    Left = 26
    Top = 42
    Width = 101
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '・相対湿度 RH[%]：'
    OnMouseDown = L_DBMouseDown
  end
  object L_X: TLabel
    Left = 12
    Top = 62
    Width = 115
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '・絶対湿度 X[kg/kg'']：'
    OnMouseDown = L_DBMouseDown
  end
  object L_DP: TLabel
    Left = 23
    Top = 82
    Width = 104
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '( 露点温度 DP[℃]：'
    OnMouseDown = L_DBMouseDown
  end
  object Label8: TLabel
    Left = 192
    Top = 82
    Width = 5
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = ')'
  end
  object L_H: TLabel
    Left = 7
    Top = 102
    Width = 120
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '・比エンタルピ H[kJ/kg]：'
    OnMouseDown = L_DBMouseDown
  end
  object L_WB: TLabel
    Left = 22
    Top = 122
    Width = 105
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '・湿球温度 WB[℃]：'
    OnMouseDown = L_DBMouseDown
  end
  object L_V: TLabel
    Left = 22
    Top = 142
    Width = 105
    Height = 14
    Alignment = taRightJustify
    Anchors = [akTop, akRight]
    Caption = '・比容積 V[m3/kg]：'
    OnMouseDown = L_DBMouseDown
  end
  object TopL: TLabel
    Left = 8
    Top = 4
    Width = 185
    Height = 17
    Alignment = taCenter
    Anchors = [akLeft, akTop, akRight]
    AutoSize = False
    Caption = '二つの状態値を入力(101.325kPa)'
    OnMouseDown = L_DBMouseDown
  end
  object NoticeFront: TLabel
    Left = 0
    Top = 164
    Width = 203
    Height = 16
    Alignment = taCenter
    Anchors = []
    AutoSize = False
    Caption = 'Copyright (C) 2026 Tessmark'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBtnHighlight
    Font.Height = -8
    Font.Name = 'Times New Roman'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object NoticeBack: TLabel
    Left = 1
    Top = 165
    Width = 203
    Height = 16
    Alignment = taCenter
    Anchors = []
    AutoSize = False
    Caption = 'Copyright (C) 2026 Tessmark'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clBtnShadow
    Font.Height = -8
    Font.Name = 'Times New Roman'
    Font.Style = []
    ParentFont = False
    Transparent = True
  end
  object DB: TEdit
    Left = 128
    Top = 19
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 0
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
    OnMouseDown = DBMouseDown
  end
  object RH: TEdit
    Left = 128
    Top = 39
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 1
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
  end
  object X: TEdit
    Left = 128
    Top = 59
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 2
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
  end
  object DP: TEdit
    Left = 128
    Top = 79
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 3
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
  end
  object H: TEdit
    Left = 128
    Top = 99
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 4
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
  end
  object WB: TEdit
    Left = 128
    Top = 119
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 5
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
  end
  object V: TEdit
    Left = 128
    Top = 139
    Width = 60
    Height = 21
    Anchors = [akTop, akRight]
    AutoSize = False
    TabOrder = 6
    Text = ''
    OnChange = DBChange
    OnKeyDown = DBKeyDown
    OnKeyPress = DBKeyPress
  end
  object PopupMenu1: TPopupMenu
    AutoPopup = True
    object T_MKS: TMenuItem
      Caption = '重力単位系(&MKS)'
      Hint = '重力単位系で使用する'
      OnClick = T_MKSClick
    end
    object T_SI: TMenuItem
      Caption = '国際単位系(&SI)'
      Checked = True
      Hint = '国際単位系(SI)で使用する'
      OnClick = T_SIClick
    end
    object StayTop: TMenuItem
      Caption = '常に表示(&T)'
      OnClick = StayTopClick
    end
    object About: TMenuItem
      Caption = 'バージョン情報(&A)'
      OnClick = AboutClick
    end
  end
end

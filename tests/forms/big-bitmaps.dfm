object F: TForm
  Width = 640
  Height = 480
  object M1: TSMeter
    Width = 4000
    Height = 4000
  end
  object M2: TSMeter
    Width = 4000
    Height = 4000
  end
  object M3: TSMeter
    Width = 4000
    Height = 4000
  end
  object M4: TSMeter
    Width = 4000
    Height = 4000
  end
  object M5: TSMeter
    Width = 4000
    Height = 4000
  end
  object M6: TSMeter
    Width = 4000
    Height = 4000
  end
  object M7: TSMeter
    Width = 4000
    Height = 4000
  end
  object M8: TSMeter
    Width = 4000
    Height = 4000
  end
  object M9: TSMeter
    Width = 4000
    Height = 4000
  end
  object M10: TSMeter
    Width = 4000
    Height = 4000
  end
  object M11: TSMeter
    Width = 4000
    Height = 4000
  end
  object M12: TSMeter
    Width = 4000
    Height = 4000
  end
  object M13: TSMeter
    Width = 4000
    Height = 4000
  end
  object M14: TSMeter
    Width = 4000
    Height = 4000
  end
  object M15: TSMeter
    Width = 4000
    Height = 4000
  end
  object M16: TSMeter
    Width = 4000
    Height = 4000
  end
  object M17: TSMeter
    Width = 4000
    Height = 4000
  end
  object M18: TSMeter
    Width = 4000
    Height = 4000
  end
  object M19: TSMeter
    Width = 4000
    Height = 4000
  end
  object M20: TSMeter
    Width = 4000
    Height = 4000
  end
  object M21: TSMeter
    Width = 4000
    Height = 4000
  end
  object M22: TSMeter
    Width = 4000
    Height = 4000
  end
  object M23: TSMeter
    Width = 4000
    Height = 4000
  end
  object M24: TSMeter
    Width = 4000
    Height = 4000
  end
  object M25: TSMeter
    Width = 4000
    Height = 4000
  end
  object M26: TSMeter
    Width = 4000
    Height = 4000
  end
  object M27: TSMeter
    Width = 4000
    Height = 4000
  end
  object M28: TSMeter
    Width = 4000
    Height = 4000
  end
  object M29: TSMeter
    Width = 4000
    Height = 4000
  end
  object M30: TSMeter
    Width = 4000
    Height = 4000
  end
  object M31: TSMeter
    Width = 4000
    Height = 4000
  end
  object M32: TSMeter
    Width = 4000
    Height = 4000
  end
  object M33: TSMeter
    Width = 4000
    Height = 4000
  end
  object M34: TSMeter
    Width = 4000
    Height = 4000
  end
  object M35: TSMeter
    Width = 4000
    Height = 4000
  end
  object M36: TSMeter
    Width = 4000
    Height = 4000
  end
  object M37: TSMeter
    Width = 4000
    Height = 4000
  end
  object M38: TSMeter
    Width = 4000
    Height = 4000
  end
  object M39: TSMeter
    Width = 4000
    Height = 4000
  end
  object M40: TSMeter
    Width = 4000
    Height = 4000
  end
  object M41: TSMeter
    Width = 4000
    Height = 4000
  end
  object M42: TSMeter
    Width = 4000
    Height = 4000
  end
  object M43: TSMeter
    Width = 4000
    Height = 4000
  end
  object M44: TSMeter
    Width = 4000
    Height = 4000
  end
  object M45: TSMeter
    Width = 4000
    Height = 4000
  end
  object M46: TSMeter
    Width = 4000
    Height = 4000
  end
  object M47: TSMeter
    Width = 4000
    Height = 4000
  end
  object M48: TSMeter
    Width = 4000
    Height = 4000
  end
  object M49: TSMeter
    Width = 4000
    Height = 4000
  end
  object M50: TSMeter
    Width = 4000
    Height = 4000
  end
  object M51: TSMeter
    Width = 4000
    Height = 4000
  end
  object M52: TSMeter
    Width = 4000
    Height = 4000
  end
  object M53: TSMeter
    Width = 4000
    Height = 4000
  end
  object M54: TSMeter
    Width = 4000
    Height = 4000
  end
  object M55: TSMeter
    Width = 4000
    Height = 4000
  end
  object M56: TSMeter
    Width = 4000
    Height = 4000
  end
  object M57: TSMeter
    Width = 4000
    Height = 4000
  end
  object M58: TSMeter
    Width = 4000
    Height = 4000
  end
  object M59: TSMeter
    Width = 4000
    Height = 4000
  end
  object M60: TSMeter
    Width = 4000
    Height = 4000
  end
  object M61: TSMeter
    Width = 4000
    Height = 4000
  end
  object M62: TSMeter
    Width = 4000
    Height = 4000
  end
  object M63: TSMeter
    Width = 4000
    Height = 4000
  end
  object M64: TSMeter
    Width = 4000
    Height = 4000
  end
  object M65: TSMeter
    Width = 4000
    Height = 4000
  end
  object M66: TSMeter
    Width = 4000
    Height = 4000
  end
  object M67: TSMeter
    Width = 4000
    Height = 4000
  end
  object M68: TSMeter
    Width = 4000
    Height = 4000
  end
  object M69: TSMeter
    Width = 4000
    Height = 4000
  end
  object M70: TSMeter
    Width = 4000
    Height = 4000
  end
  object M71: TSMeter
    Width = 4000
    Height = 4000
  end
  object M72: TSMeter
    Width = 4000
    Height = 4000
  end
  object M73: TSMeter
    Width = 4000
    Height = 4000
  end
  object M74: TSMeter
    Width = 4000
    Height = 4000
  end
  object M75: TSMeter
    Width = 4000
    Height = 4000
  end
  object M76: TSMeter
    Width = 4000
    Height = 4000
  end
  object M77: TSMeter
    Width = 4000
    Height = 4000
  end
  object M78: TSMeter
    Width = 4000
    Height = 4000
  end
  object M79: TSMeter
    Width = 4000
    Height = 4000
  end
  object M80: TSMeter
    Width = 4000
    Height = 4000
  end
  object M81: TSMeter
    Width = 4000
    Height = 4000
  end
  object M82: TSMeter
    Width = 4000
    Height = 4000
  end
  object M83: TSMeter
    Width = 4000
    Height = 4000
  end
  object M84: TSMeter
    Width = 4000
    Height = 4000
  end
  object M85: TSMeter
    Width = 4000
    Height = 4000
  end
  object M86: TSMeter
    Width = 4000
    Height = 4000
  end
  object M87: TSMeter
    Width = 4000
    Height = 4000
  end
  object M88: TSMeter
    Width = 4000
    Height = 4000
  end
  object M89: TSMeter
    Width = 4000
    Height = 4000
  end
  object M90: TSMeter
    Width = 4000
    Height = 4000
  end
  object M91: TSMeter
    Width = 4000
    Height = 4000
  end
  object M92: TSMeter
    Width = 4000
    Height = 4000
  end
  object M93: TSMeter
    Width = 4000
    Height = 4000
  end
  object M94: TSMeter
    Width = 4000
    Height = 4000
  end
  object M95: TSMeter
    Width = 4000
    Height = 4000
  end
  object M96: TSMeter
    Width = 4000
    Height = 4000
  end
  object M97: TSMeter
    Width = 4000
    Height = 4000
  end
  object M98: TSMeter
    Width = 4000
    Height = 4000
  end
  object M99: TSMeter
    Width = 4000
    Height = 4000
  end
  object M100: TSMeter
    Width = 4000
    Height = 4000
  end
  object M101: TSMeter
    Width = 4000
    Height = 4000
  end
  object M102: TSMeter
    Width = 4000
    Height = 4000
  end
  object M103: TSMeter
    Width = 4000
    Height = 4000
  end
  object M104: TSMeter
    Width = 4000
    Height = 4000
  end
  object M105: TSMeter
    Width = 4000
    Height = 4000
  end
  object M106: TSMeter
    Width = 4000
    Height = 4000
  end
  object M107: TSMeter
    Width = 4000
    Height = 4000
  end
  object M108: TSMeter
    Width = 4000
    Height = 4000
  end
  object M109: TSMeter
    Width = 4000
    Height = 4000
  end
  object M110: TSMeter
    Width = 4000
    Height = 4000
  end
  object M111: TSMeter
    Width = 4000
    Height = 4000
  end
  object M112: TSMeter
    Width = 4000
    Height = 4000
  end
  object M113: TSMeter
    Width = 4000
    Height = 4000
  end
  object M114: TSMeter
    Width = 4000
    Height = 4000
  end
  object M115: TSMeter
    Width = 4000
    Height = 4000
  end
  object M116: TSMeter
    Width = 4000
    Height = 4000
  end
  object M117: TSMeter
    Width = 4000
    Height = 4000
  end
  object M118: TSMeter
    Width = 4000
    Height = 4000
  end
  object M119: TSMeter
    Width = 4000
    Height = 4000
  end
  object M120: TSMeter
    Width = 4000
    Height = 4000
  end
  object M121: TSMeter
    Width = 4000
    Height = 4000
  end
  object M122: TSMeter
    Width = 4000
    Height = 4000
  end
  object M123: TSMeter
    Width = 4000
    Height = 4000
  end
  object M124: TSMeter
    Width = 4000
    Height = 4000
  end
  object M125: TSMeter
    Width = 4000
    Height = 4000
  end
  object M126: TSMeter
    Width = 4000
    Height = 4000
  end
  object M127: TSMeter
    Width = 4000
    Height = 4000
  end
  object M128: TSMeter
    Width = 4000
    Height = 4000
  end
  object M129: TSMeter
    Width = 4000
    Height = 4000
  end
  object M130: TSMeter
    Width = 4000
    Height = 4000
  end
  object M131: TSMeter
    Width = 4000
    Height = 4000
  end
  object M132: TSMeter
    Width = 4000
    Height = 4000
  end
  object M133: TSMeter
    Width = 4000
    Height = 4000
  end
  object M134: TSMeter
    Width = 4000
    Height = 4000
  end
  object M135: TSMeter
    Width = 4000
    Height = 4000
  end
  object M136: TSMeter
    Width = 4000
    Height = 4000
  end
  object M137: TSMeter
    Width = 4000
    Height = 4000
  end
  object M138: TSMeter
    Width = 4000
    Height = 4000
  end
  object M139: TSMeter
    Width = 4000
    Height = 4000
  end
  object M140: TSMeter
    Width = 4000
    Height = 4000
  end
  object M141: TSMeter
    Width = 4000
    Height = 4000
  end
  object M142: TSMeter
    Width = 4000
    Height = 4000
  end
  object M143: TSMeter
    Width = 4000
    Height = 4000
  end
  object M144: TSMeter
    Width = 4000
    Height = 4000
  end
  object M145: TSMeter
    Width = 4000
    Height = 4000
  end
  object M146: TSMeter
    Width = 4000
    Height = 4000
  end
  object M147: TSMeter
    Width = 4000
    Height = 4000
  end
  object M148: TSMeter
    Width = 4000
    Height = 4000
  end
  object M149: TSMeter
    Width = 4000
    Height = 4000
  end
  object M150: TSMeter
    Width = 4000
    Height = 4000
  end
  object M151: TSMeter
    Width = 4000
    Height = 4000
  end
  object M152: TSMeter
    Width = 4000
    Height = 4000
  end
  object M153: TSMeter
    Width = 4000
    Height = 4000
  end
  object M154: TSMeter
    Width = 4000
    Height = 4000
  end
  object M155: TSMeter
    Width = 4000
    Height = 4000
  end
  object M156: TSMeter
    Width = 4000
    Height = 4000
  end
  object M157: TSMeter
    Width = 4000
    Height = 4000
  end
  object M158: TSMeter
    Width = 4000
    Height = 4000
  end
  object M159: TSMeter
    Width = 4000
    Height = 4000
  end
  object M160: TSMeter
    Width = 4000
    Height = 4000
  end
  object M161: TSMeter
    Width = 4000
    Height = 4000
  end
  object M162: TSMeter
    Width = 4000
    Height = 4000
  end
  object M163: TSMeter
    Width = 4000
    Height = 4000
  end
  object M164: TSMeter
    Width = 4000
    Height = 4000
  end
  object M165: TSMeter
    Width = 4000
    Height = 4000
  end
  object M166: TSMeter
    Width = 4000
    Height = 4000
  end
  object M167: TSMeter
    Width = 4000
    Height = 4000
  end
  object M168: TSMeter
    Width = 4000
    Height = 4000
  end
  object M169: TSMeter
    Width = 4000
    Height = 4000
  end
  object M170: TSMeter
    Width = 4000
    Height = 4000
  end
  object M171: TSMeter
    Width = 4000
    Height = 4000
  end
  object M172: TSMeter
    Width = 4000
    Height = 4000
  end
  object M173: TSMeter
    Width = 4000
    Height = 4000
  end
  object M174: TSMeter
    Width = 4000
    Height = 4000
  end
  object M175: TSMeter
    Width = 4000
    Height = 4000
  end
  object M176: TSMeter
    Width = 4000
    Height = 4000
  end
  object M177: TSMeter
    Width = 4000
    Height = 4000
  end
  object M178: TSMeter
    Width = 4000
    Height = 4000
  end
  object M179: TSMeter
    Width = 4000
    Height = 4000
  end
  object M180: TSMeter
    Width = 4000
    Height = 4000
  end
  object M181: TSMeter
    Width = 4000
    Height = 4000
  end
  object M182: TSMeter
    Width = 4000
    Height = 4000
  end
  object M183: TSMeter
    Width = 4000
    Height = 4000
  end
  object M184: TSMeter
    Width = 4000
    Height = 4000
  end
  object M185: TSMeter
    Width = 4000
    Height = 4000
  end
  object M186: TSMeter
    Width = 4000
    Height = 4000
  end
  object M187: TSMeter
    Width = 4000
    Height = 4000
  end
  object M188: TSMeter
    Width = 4000
    Height = 4000
  end
  object M189: TSMeter
    Width = 4000
    Height = 4000
  end
  object M190: TSMeter
    Width = 4000
    Height = 4000
  end
  object M191: TSMeter
    Width = 4000
    Height = 4000
  end
  object M192: TSMeter
    Width = 4000
    Height = 4000
  end
  object M193: TSMeter
    Width = 4000
    Height = 4000
  end
  object M194: TSMeter
    Width = 4000
    Height = 4000
  end
  object M195: TSMeter
    Width = 4000
    Height = 4000
  end
  object M196: TSMeter
    Width = 4000
    Height = 4000
  end
  object M197: TSMeter
    Width = 4000
    Height = 4000
  end
  object M198: TSMeter
    Width = 4000
    Height = 4000
  end
  object M199: TSMeter
    Width = 4000
    Height = 4000
  end
  object M200: TSMeter
    Width = 4000
    Height = 4000
  end
end

# Writes a C++ source that holds a stored window layout as a character array.
# -DINPUT=<layout file> -DOUTPUT=<source file> -DSYMBOL=<array name>
file(READ "${INPUT}" text)
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}; edit that file instead.\n"
  "extern const char ${SYMBOL}[];\n"
  "const char ${SYMBOL}[] = R\"tarnell_layout(${text})tarnell_layout\";\n")

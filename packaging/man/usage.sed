# The Turkish usage heading in English, for help2man: "Kullanım: PROGRAM ..." or a
# "Kullanım:" line followed by the forms, each on a line of its own.
/^Kullanım:$/{
N
s/^Kullanım:\n */Usage: /
}
s/^Kullanım:/Usage:/
s/^  \(dorava[-a-z]*\) /  or:  \1 /

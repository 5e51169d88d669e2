#!/bin/bash
# check-layers.sh must pass a tree that keeps to the layers and name every
# breach in one that does not: an include from a higher folder, a widget
# header or Qt6::Widgets in a library without widgets, a higher library
# linked, a file(GLOB).
set -eu
check=${1:?check-layers.sh}
widgets=${2:?Qt Widgets headers}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/{data,calling,tickets/designer,forms,app/program}
echo '#include "data/DbQuery.h"' >"$tree/calling/Announcer.cpp"
echo '#include "tickets/LabelReport.h"' >"$tree/tickets/designer/LabelDesigner.cpp"
printf '#include "forms/Window.h"\n#include "app/ErrorBox.h"\n' >"$tree/app/program/main.cpp"
printf '#include <QLabel>\n' >"$tree/forms/Window.cpp"
echo 'add_library(stationcalling STATIC Announcer.cpp)
target_link_libraries(stationcalling PUBLIC stationdata Qt6::Network)' >"$tree/calling/CMakeLists.txt"

out=$("$check" "$tree" "$widgets") || { echo "a tree without breach was refused:"; echo "$out"; exit 1; }

echo '#include "forms/Window.h"' >"$tree/data/DbQuery.cpp"
echo '#include "tickets/designer/LabelDesigner.h"' >>"$tree/calling/Announcer.cpp"
echo '#include <QWidget>' >"$tree/tickets/LabelReport.h"
echo '#include <QtWidgets/QDialog>' >>"$tree/calling/Announcer.cpp"
echo 'target_link_libraries(stationcalling PRIVATE stationforms Qt6::Widgets)' >>"$tree/calling/CMakeLists.txt"
echo 'file(GLOB sources *.cpp)' >"$tree/forms/CMakeLists.txt"

set +e
out=$("$check" "$tree" "$widgets")
status=$?
set -e
echo "$out"
expect() {
    grep -qF -- "$1" <<<"$out" || { echo "not found: $1"; exit 1; }
}
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
expect 'data/DbQuery.cpp: includes "forms/Window.h": forms/ is not below data/'
expect 'calling/Announcer.cpp: includes "tickets/designer/LabelDesigner.h": tickets/designer/ is not below calling/'
expect 'tickets/LabelReport.h: includes <QWidget>, a widget header'
expect 'calling/Announcer.cpp: includes <QtWidgets/QDialog>, a widget header'
expect 'calling/CMakeLists.txt: links stationforms: forms/ is not below calling/'
expect 'calling/CMakeLists.txt: links Qt6::Widgets in a library without widgets'
expect 'forms/CMakeLists.txt: gathers files with file(GLOB)'
expect 'check-layers: 7 breach(es)'
echo "every breach named"

#!/bin/bash
# Holds the libraries to their layers. Each folder is one library; a folder
# may include from, and link, only the folders of lower layers. The folders
# marked "no widgets" include no Qt Widgets header and do not link Qt6::Widgets.
# Every CMakeLists.txt lists its files: no file(GLOB).
#
#   check-layers.sh SOURCE_ROOT QTWIDGETS_HEADER_FOLDER
#
# Prints each breach as "file: what" and exits 1 when there is one.
set -u

root=${1:?source root}
widget_headers=${2:?folder of the Qt Widgets headers}

# folder            layer  library          widgets
layers='
data                0      stationdata      no
calling             1      stationcalling   no
tickets             1      stationtickets   no
station             2      stationwork      no
tickets/cups        2      stationcups      no
app                 2      stationshell     yes
tickets/designer    3      stationdesigner  yes
forms               4      stationforms     yes
app/program         5      kitchen-station  yes
tools/counter-sim   1      countersim       no
tools/kitchen-tool  3      kitchen-tool     no
'

if [ ! -d "$widget_headers" ] || [ ! -e "$widget_headers/QWidget" ]; then
    echo "check-layers: no Qt Widgets headers in $widget_headers" >&2
    exit 2
fi

declare -A layer_of library_of widgets_in folder_of_library
while read -r folder layer library widgets; do
    [ -n "$folder" ] || continue
    layer_of[$folder]=$layer
    library_of[$folder]=$library
    widgets_in[$folder]=$widgets
    folder_of_library[$library]=$folder
done <<<"$layers"

breaches=0
breach() {
    echo "$1: $2"
    breaches=$((breaches + 1))
}

for folder in "${!layer_of[@]}"; do
    dir=$root/$folder
    [ -d "$dir" ] || continue
    layer=${layer_of[$folder]}

    # Sources and headers of this folder itself (its subfolders are libraries of their own).
    while IFS= read -r -d '' file; do
        name=${file#"$root"/}
        while IFS= read -r included; do
            target=${included%/*}
            [ "$target" = "$included" ] && continue # a header of the same folder, named bare
            [ "$target" = "$folder" ] && continue
            if [ -z "${layer_of[$target]+set}" ]; then
                # a folder of ours that is no library (tests, tools' own) is never included
                [ -d "$root/$target" ] && breach "$name" "includes \"$included\" from $target/, which is no library"
                continue
            fi
            if [ "${layer_of[$target]}" -ge "$layer" ]; then
                breach "$name" "includes \"$included\": $target/ is not below $folder/"
            fi
        done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")

        if [ "${widgets_in[$folder]}" = no ]; then
            while IFS= read -r header; do
                base=${header#QtWidgets/}
                if [ "$base" != "$header" ] || [ -e "$widget_headers/$header" ]; then
                    breach "$name" "includes <$header>, a widget header, in a library without widgets"
                fi
            done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
        fi
    done < <(find "$dir" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

    # What the folder's CMakeLists.txt links.
    lists=$dir/CMakeLists.txt
    [ -f "$lists" ] || continue
    name=${lists#"$root"/}
    links=$(tr '\n' ' ' <"$lists" | grep -o 'target_link_libraries([^)]*)' | tr -s ' ')
    for word in $links; do
        word=${word#target_link_libraries(}
        word=${word%)}
        if [ -n "${folder_of_library[$word]+set}" ]; then
            other=${folder_of_library[$word]}
            if [ "$other" != "$folder" ] && [ "${layer_of[$other]}" -ge "$layer" ]; then
                breach "$name" "links $word: $other/ is not below $folder/"
            fi
        fi
        if [ "${widgets_in[$folder]}" = no ] && [ "$word" = Qt6::Widgets ]; then
            breach "$name" "links Qt6::Widgets in a library without widgets"
        fi
    done
done

# Every file of the build is named where it is used.
while IFS= read -r -d '' lists; do
    if grep -qi 'file[[:space:]]*([[:space:]]*GLOB' "$lists"; then
        breach "${lists#"$root"/}" "gathers files with file(GLOB): list them"
    fi
done < <(find "$root" -name CMakeLists.txt -not -path '*/build/*' -not -path '*/node_modules/*' -print0)

if [ "$breaches" -gt 0 ]; then
    echo "check-layers: $breaches breach(es) of the layers (see docs/code-map.md)"
    exit 1
fi
echo "check-layers: every folder keeps to its layer"

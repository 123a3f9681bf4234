#!/bin/sh
# A CUPS backend for tests: writes each job, exactly as submitted, into the folder its device URI names
# (tyxfile:/folder) as job-N. The file appears under its final name only once it is complete.
if [ $# -eq 0 ]; then
    echo 'direct tyxfile "Unknown" "Tyx test job folder"'
    exit 0
fi
folder="${DEVICE_URI#tyxfile:}"
part="$folder/job-$1.part"
if [ $# -ge 6 ]; then
    cat "$6" > "$part" || exit 1
else
    cat > "$part" || exit 1
fi
mv "$part" "$folder/job-$1"

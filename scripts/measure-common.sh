# What the authoring measurements share; sourced, not run.
#   morvi_camera_photos DIR   four camera-size photos (3000 x 2000 JPEGs
#                             drawn by ImageMagick) in DIR/photo0..3.jpg,
#                             drawn once and kept
#   morvi_median_ms RUNS CMD  the median wall time of RUNS whole runs of CMD,
#                             in milliseconds

morvi_camera_photos() {
  local dir=$1 i photo
  mkdir -p "$dir"
  for i in 0 1 2 3; do
    photo=$dir/photo$i.jpg
    [ -f "$photo" ] || convert -size 3000x2000 -seed "$i" plasma:fractal -blur 0x1 -quality 90 "$photo"
  done
}

morvi_median_ms() {
  local runs=$1 times=() start end
  shift
  for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

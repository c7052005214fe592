#!/usr/bin/env bash
# Runs a command on a virtual 1920x1080 display, for drawing where there is no screen: the renderer needs a
# display even for offscreen frames.
#   scripts/virtual-display.sh COMMAND [ARG...]
# The display keeps running as it is when its last client goes (-noreset): by default it resets then, and a
# client that connects during a reset is refused, which made SFML abort a test now and then (about 1 connection
# in 17, tried in a loop).
exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"

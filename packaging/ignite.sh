#!/bin/sh
# Plays the installed show. The show reads its pictures, music and models from filez/ under its working
# directory, so it is started from the folder where the package keeps them.
cd @IGNITE_SHARE_DIR@ || exit 1
exec @IGNITE_PROGRAM@ "$@"

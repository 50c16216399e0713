#!/usr/bin/env bash
# A throw-away cupsd for the print tests, with cups-pdf queues that write
# their pages into DIR/out/QUEUE, two queues whose printer fails and one whose
# printer is slow. It listens only on the socket DIR/cups.sock
# (clients: CUPS_SERVER=DIR/cups.sock), browses nothing and shares nothing,
# so it runs beside a system cupsd without touching it.
#   cups-server.sh start DIR   starts a fresh one with the queues (stopping one left running)
#   cups-server.sh stop DIR
#   cups-server.sh restart DIR  starts the server again on its queues and spool,
#                               as after a crash
# Needs root: the cups-pdf backend runs only as root. Without root, cupsd or
# cups-pdf it leaves the reason in DIR/unavailable (and fails on CI).
#
# cups-pdf reads its configuration from a folder fixed when it was built
# (/etc/cups on Debian), not from cupsd's ServerRoot: a queue whose device is
# cups-pdf:/NAME reads /etc/cups/cups-pdf-NAME.conf. Every queue here gets
# such a file of its own, named after DIR's checksum so that two servers
# (two build trees) never share one; stop removes them again.
set -euo pipefail
action=$1
dir=${2:?folder of the server}
tag=kelvaron-$(printf '%s' "$dir" | md5sum | cut -c1-8)
pdfconf=/etc/cups
socket=$dir/cups.sock
export CUPS_SERVER=$socket
queues=(Kelvaron-Plain Kelvaron-Desk Kelvaron-Landscape Kelvaron-Refusing Kelvaron-Stopped
  Kelvaron-TwoUp Kelvaron-Mirror Kelvaron-EvenPages Kelvaron-PageTwo Kelvaron-Booklet Kelvaron-Border
  Kelvaron-Label Kelvaron-Fitting Kelvaron-Scaling Kelvaron-Holding Kelvaron-Banner Kelvaron-Duplex
  OfficeLaser Reception)
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1 || true)

# lpstat -r succeeds either way: its words tell.
answers() {
  LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"
}

daemon() {
  setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >>"$dir/log/cupsd.out" 2>&1 &
  echo $! >"$dir/cupsd.pid"
  for _ in $(seq 100); do answers && break; sleep 0.1; done
  answers || { echo "cups-server.sh: cupsd did not start:" >&2; cat "$dir/log/"* >&2; exit 1; }
}

running() {
  [ -f "$dir/cupsd.pid" ] && kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null
}

stop() {
  if running; then
    local pid
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -f "$pdfconf/cups-pdf-$tag"-*.conf
  rm -rf "$dir"
}

case "$action" in
  start)
    # Where the server cannot run, the tests skip with this reason; on CI it must run.
    unavailable=""
    [ -x /usr/sbin/cupsd ] || unavailable="cupsd is not installed (Debian package cups)"
    [ -z "$unavailable" ] && { [ -x /usr/lib/cups/backend/cups-pdf ] && [ -n "$ppd" ]; } \
      || unavailable=${unavailable:-"cups-pdf is not installed (Debian package printer-driver-cups-pdf)"}
    [ -z "$unavailable" ] && [ "$(id -u)" -ne 0 ] \
      && unavailable="the cups-pdf backend runs only under a cupsd started as root"
    if [ -n "$unavailable" ]; then
      echo "cups-server.sh: $unavailable" >&2
      [ "${CI:-}" = "true" ] && exit 1
      mkdir -p "$dir" && echo "$unavailable" >"$dir/unavailable"
      exit 0
    fi
    # The backend must read the folder written to here: Debian's reads /etc/cups.
    tr '\0' '\n' </usr/lib/cups/backend/cups-pdf | grep -x "$pdfconf" >/dev/null \
      || { echo "cups-server.sh: this cups-pdf does not read its configuration from $pdfconf" >&2; exit 1; }
    # A server left from an earlier run gives way to a fresh one.
    stop
    mkdir -p "$pdfconf"
    mkdir -p "$dir"/{etc,spool,tmp,cache,state,log,out,pdf-spool}
    # The system's filters and backends, and one of the tests' own: a printer
    # that fails every job.
    mkdir -p "$dir/bin/backend"
    for d in /usr/lib/cups/*; do [ "${d##*/}" = backend ] || ln -s "$d" "$dir/bin/"; done
    ln -s /usr/lib/cups/backend/* "$dir/bin/backend/"
    printf '%s\n' '#!/bin/sh' '[ $# -eq 0 ] && exit 0' 'echo "ERROR: Няма връзка с принтера" >&2' 'exit 1' \
      >"$dir/bin/backend/kelvaron-fail"
    chmod 755 "$dir/bin/backend/kelvaron-fail"
    # A printer that takes a minute over each job, so that a test can stop the
    # server while a job is on it: it says in DIR/tmp when it has begun.
    printf '%s\n' '#!/bin/sh' '[ $# -eq 0 ] && exit 0' "touch \"$dir/tmp/slow-\$1\"" 'sleep 60' 'exit 0' \
      >"$dir/bin/backend/kelvaron-slow"
    chmod 755 "$dir/bin/backend/kelvaron-slow"
    # The filters run as lp and keep their temporary files here.
    chgrp lp "$dir/tmp" && chmod 1770 "$dir/tmp"
    cat >"$dir/etc/cups-files.conf" <<EOF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/printcap
User lp
Group lp
SystemGroup root
FileDevice No
EOF
    # No authentication: only the socket in this private folder reaches it.
    cat >"$dir/etc/cupsd.conf" <<EOF
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultShared No
WebInterface No
DefaultAuthType None
LogLevel warn
MaxLogSize 0
ErrorPolicy abort-job
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
DefaultPolicy default
EOF
    daemon

    for q in "${queues[@]}"; do
      name=$tag-${q#Kelvaron-}
      mkdir -p "$dir/out/$q"
      cat >"$pdfconf/cups-pdf-$name.conf" <<EOF
Out $dir/out/$q
Spool $dir/pdf-spool
Log $dir/log
Grp lp
Label 1
TitlePref 0
EOF
      # lpadmin warns that drivers are deprecated: nothing to act on here.
      lpadmin -p "$q" -E -v "cups-pdf:/$name" -P "$ppd" -o PageSize=A4 2> >(grep -v 'drivers are deprecated' >&2)
    done
    # A queue found by its location, on paper of its own.
    lpadmin -p Kelvaron-Desk -L "Счетоводство, стая 2" -o PageSize=Letter
    lpadmin -p Kelvaron-Landscape -o orientation-requested-default=4
    # Queues whose defaults would change the sheet: turned and shrunk, mirrored,
    # left blank, framed, labelled or scaled.
    lpadmin -p Kelvaron-TwoUp -o number-up-default=2 -o number-up-layout-default=btlr
    lpadmin -p Kelvaron-Mirror -o mirror-default=true
    lpadmin -p Kelvaron-EvenPages -o page-set-default=even
    lpadmin -p Kelvaron-PageTwo -o page-ranges-default=2
    lpadmin -p Kelvaron-Booklet -o booklet-default=on
    lpadmin -p Kelvaron-Border -o page-border-default=double
    lpadmin -p Kelvaron-Label -o page-label-default=Поверително
    # A queue that holds each job until someone releases it.
    lpadmin -p Kelvaron-Holding -o job-hold-until-default=indefinite
    # A banner sheet before each job, and both sides of the sheet.
    lpadmin -p Kelvaron-Banner -o job-sheets-default=standard,none
    # cups-pdf's driver has no second side: the two-sided queue gets one that has.
    { cat "$ppd"
      printf '%s\n' '*OpenUI *Duplex/2-Sided Printing: PickOne' '*OrderDependency: 10 AnySetup *Duplex' \
        '*DefaultDuplex: DuplexNoTumble' '*Duplex None/Off: "<</Duplex false>>setpagedevice"' \
        '*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"' \
        '*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"' '*CloseUI: *Duplex'
    } >"$dir/duplex.ppd"
    lpadmin -p Kelvaron-Duplex -P "$dir/duplex.ppd" -o sides-default=two-sided-long-edge \
      2> >(grep -v 'drivers are deprecated' >&2)
    # A queue named as the clerk names it, and one listed before it whose
    # location contains that name.
    lpadmin -p OfficeLaser -L "Reception desk"
    lpadmin -p Reception -L "Front office"
    lpadmin -p Kelvaron-Fitting -o print-scaling-default=fill -o fit-to-page-default=true -o position-default=center
    # Defaults that only the image and text filters heed, and the old way of
    # asking for landscape and the order of the pages.
    lpadmin -p Kelvaron-Scaling -o scaling-default=50 -o natural-scaling-default=50 -o ppi-default=72 \
      -o landscape-default=true -o outputorder-default=reverse
    cupsreject -r "Няма хартия" Kelvaron-Refusing
    cupsdisable -r "Капакът е отворен" Kelvaron-Stopped
    # Two queues whose printer fails: one aborts the job, one stops itself
    # (CUPS's usual error policy) and keeps the job.
    for q in Kelvaron-Failing Kelvaron-Halting; do
      lpadmin -p "$q" -E -v kelvaron-fail:/ -P "$ppd" 2> >(grep -v 'drivers are deprecated' >&2)
    done
    lpadmin -p Kelvaron-Failing -o printer-error-policy=abort-job
    lpadmin -p Kelvaron-Halting -o printer-error-policy=stop-printer
    lpadmin -p Kelvaron-Slow -E -v kelvaron-slow:/ -P "$ppd" 2> >(grep -v 'drivers are deprecated' >&2)
    ;;
  restart)
    # The server ended but not reaped (no init reaps it here) still has a pid:
    # whether it answers tells.
    answers || daemon
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|restart|stop DIR" >&2
    exit 2
    ;;
esac

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>Ky::KWorkbench</name>
    <message>
        <source>&amp;File</source>
        <translation>Fyle</translation>
    </message>
    <message>
        <source>Cluster Sending</source>
        <translation>Klustr Sendyng</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Plai</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Skreen</translation>
    </message>
    <message>
        <source>No Device Connect!</source>
        <translation>No Dyvyce Konnekt!</translation>
    </message>
</context>
</TS>

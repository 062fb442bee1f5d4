<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>KTcpClient</name>
    <message>
        <source>Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Process Exception!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receiving data failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is occupied!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space Not Enough!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Not Found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read File Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove File Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Finish!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create File Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write File Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close File Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Object Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Data Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect the device failure!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device is disconnected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Send!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Init Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failure to set the time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID is not found in the list of devices!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parse Data Fail!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version is too low!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unzip the package fails!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade package error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknow!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KTreeWidget</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky</name>
    <message>
        <source>Cannot read the media file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1 into %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to generate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; is not ready for output.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KAnimPlugin::KAnimPlugin</name>
    <message>
        <source>Gif</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select GIF Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Don&apos;t Support the GIF Format!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KAppConfig</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KBorderEdit</name>
    <message>
        <source>Border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multicolour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Three-colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single-colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pattern:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KBrightSetting</name>
    <message>
        <source>Time Strategy %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected Device:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the default settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This feature requires an external light sensor, make sure you are connected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not distinguish network port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network port 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network port 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can customize the brightness of the time period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 have overlap region. Please reset!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select one or more of the time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum strategy is not more than %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting Bright...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Bright Success!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Bright...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Bright Success!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KColorButton</name>
    <message>
        <source>Select Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KControllerModels</name>
    <message>
        <source>Q741: two-port controller for small and medium signs; can be cascaded. Up to 655,360 pixels, 4096 pixels wide or 1024 high.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q742: four-port controller with audio output; can be cascaded. Up to 1,310,720 pixels, 4096 pixels wide or 2048 high.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q743: eight-port controller with audio output for large signs; can be cascaded. Up to 2,621,440 pixels, 4096 pixels wide or high.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V7: single-port controller for strip signs. Pictures are scaled to the area before sending. Up to 196,608 pixels, 2048 wide or 256 high.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N5: compact single-port controller. Pictures are scaled to the area before sending. Up to 131,072 pixels, 1024 wide or 512 high.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KEffectNode</name>
    <message>
        <source>Move Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Left Cover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Left Covert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Right Cover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Right Cover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open From Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up Down Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close From Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up Down Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradual Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal Blinds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical Blinds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immediate Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Immediate Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Clear Screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KEffectPanel</name>
    <message>
        <source>File Attribute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.1S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 not found!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KExportUsb</name>
    <message>
        <source>Exporting to U-disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Need Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plug and play. While pull out, program in the Flash on board will go on playing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the program from U-disk to Flash on board.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program is too large to &quot;Copy&quot;, select &quot;Play&quot;!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Port 1 Setting File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Port 2 Setting File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Correct Time by U-disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set this time for LED display system time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Brightness Setting File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculating the space of the U-disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to generate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No U-disk detected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness configuration file does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export finish,Please pull out U disk!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select a setting file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting file(*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware (*.bin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data is currently being processed, please wait. . .</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The U-disk %1 is not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: the file does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot remove the old folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade Successful!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade Fails!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Not Match!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There exists a single files larger than 4G, please U disk into NTFS and then try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient Disk Space!Lack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> .</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KFrame</name>
    <message>
        <source>Rotate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Twinkle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Static</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KFramePanel</name>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KFramePlugin</name>
    <message>
        <source>Area</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KGenerator</name>
    <message>
        <source>No project to generate %1 from.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file list for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to copy to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KImagePlugin::KImagePlugin</name>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load [</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>] Failure! File is corrupted?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Image File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>] Failure! The picture is too large: %1 x %2 pixels, more than %3 megapixels.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KImagePlugin::KPhotoClient</name>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KeepRatio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Image File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KMediaProbe</name>
    <message>
        <source>Cannot play %1: no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc did not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: it holds no picture or sound libvlc can decode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc gave no answer in time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KModel</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1 error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to generate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the directory %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The media file %1 was not written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The media file %1 of &quot;%2&quot; is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; is of the kind %2, which is not installed; its media cannot be generated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot set aside the earlier content of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1: no project reader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to save to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; has no project file yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot export to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KScenePanel</name>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the areas a number of times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play for a fixed time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passes:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only in these months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekdays:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Background Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show on every program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the first program of a screen can be shown on every program.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KScenePlugin</name>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KScreenPlugin</name>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KScreenSetting</name>
    <message>
        <source>Screen Parameters Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No controller found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Device Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Screen Size Has Changed, Synchronized To The Project ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KShow</name>
    <message>
        <source>Create Renderer Fail !Make sure that the system has been installed DirectX9.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Init Renderer Fail!Make sure that the graphics driver is operating normally.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontally Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertically Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To Bootom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontally Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontally 1/2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontally 1/3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontally 1/4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertically Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertically1/2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertically1/3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertically1/4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KTextPlugin::KTextClient</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hollow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Static pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> px/s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Head to tail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By count</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> x 0.1S</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KTextPlugin::KTextEditBar</name>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size in pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line spacing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KTextPlugin::KTextPlugin</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KTreeWidget</name>
    <message>
        <source>New Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SourceFile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All suport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save %1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is changed save it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directory &quot;TessalyExport&quot; is not empty, select &quot;OK&quot; will delete its contents, select &quot;Cancel&quot; will terminate the export!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This function is not available yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Create A Screen First!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These media files of %1 are missing:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please add an area first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No content kind takes these files:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The project is not ready, please wait...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No U-disk detected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program: %1 is not ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to send other programs?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KVideoGrab</name>
    <message>
        <source>Cannot show %1 at %2 x %3 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot show %1: it holds no picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc did not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot show %1: libvlc decoded no frame of it</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KVideoPlugin::KVideoClient</name>
    <message>
        <source>File Attribute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KeepRatio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Video File</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KVideoPlugin::KVideoPlugin</name>
    <message>
        <source>Video and sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Video File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KWorkbench</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To U-disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tessaly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Connect:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Disconnect:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Device Connect!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is running!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select A Screen!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save As ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Bind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boot Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Correction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Reboot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cluster Sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting to U-disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Testing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Device Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Updating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mac Updating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Network Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::KXmlDataAccess</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read [</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>] error! Insufficient permissions? Please try to run the program as an administrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write [</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the document could not be encoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no type)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This project holds items of kinds that are not installed: %1. They are kept and saved back unchanged, but cannot be shown or edited.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the list &quot;%1&quot; of &quot;%2&quot; has the row key &quot;%3&quot;, which is not an XML name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a project file: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a project file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged at line %2: %3; only the part before the damage was read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is a directory, not a project file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to write to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The node document</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::MediaFile</name>
    <message>
        <source>Cannot copy %1 into %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::Player</name>
    <message>
        <source>Cannot play %1: libvlc did not start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: no such file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: the file is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot show %1 in a place of %2 x %3 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot open or decode it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc found no sound in it (damaged, or not a media file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc found no picture or sound in it (damaged, or not a media file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1 to its end: it stops after %2 s of its %3 s (damaged or cut short)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc made no progress for %2 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ky::SingleApplication</name>
    <message>
        <source>%1 is already running but does not answer. Close it or wait until it responds, then start it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Kestrova: projects, preview and maintenance for LED display signs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the first program once the projects are open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projects to open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the first %1 of %2 projects fit into the message to the running instance.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>KTcpClient</name>
    <message>
        <source>Success!</source>
        <translation>成功！</translation>
    </message>
    <message>
        <source>Process Exception!</source>
        <translation>处理异常！</translation>
    </message>
    <message>
        <source>Receiving data failed!</source>
        <translation>接收数据失败！</translation>
    </message>
    <message>
        <source>The device is occupied!</source>
        <translation>设备被占用！</translation>
    </message>
    <message>
        <source>Space Not Enough!</source>
        <translation>空间不足！</translation>
    </message>
    <message>
        <source>File Not Found!</source>
        <translation>文件未找到！</translation>
    </message>
    <message>
        <source>Read File Fail!</source>
        <translation>读取文件失败！</translation>
    </message>
    <message>
        <source>System Error!</source>
        <translation>系统错误！</translation>
    </message>
    <message>
        <source>Remove File Fail!</source>
        <translation>删除文件失败！</translation>
    </message>
    <message>
        <source>Send Finish!</source>
        <translation>发送完成！</translation>
    </message>
    <message>
        <source>Create File Fail!</source>
        <translation>创建文件失败！</translation>
    </message>
    <message>
        <source>Write File Fail!</source>
        <translation>写入文件失败！</translation>
    </message>
    <message>
        <source>Close File Fail!</source>
        <translation>关闭文件失败！</translation>
    </message>
    <message>
        <source>New Object Fail!</source>
        <translation>创建对象失败！</translation>
    </message>
    <message>
        <source>Send Data Fail!</source>
        <translation>发送数据失败！</translation>
    </message>
    <message>
        <source>Connect the device failure!</source>
        <translation>连接设备失败！</translation>
    </message>
    <message>
        <source>Device is disconnected!</source>
        <translation>设备已断开！</translation>
    </message>
    <message>
        <source>Cancel Send!</source>
        <translation>取消发送！</translation>
    </message>
    <message>
        <source>Open File Fail!</source>
        <translation>打开文件失败！</translation>
    </message>
    <message>
        <source>Init Fail!</source>
        <translation>初始化失败！</translation>
    </message>
    <message>
        <source>Failure to set the time!</source>
        <translation>设置时间失败！</translation>
    </message>
    <message>
        <source>ID is not found in the list of devices!</source>
        <translation>设备列表中找不到该ID！</translation>
    </message>
    <message>
        <source>Upgrade Fail!</source>
        <translation>升级失败！</translation>
    </message>
    <message>
        <source>Parse Data Fail!</source>
        <translation>解析数据失败！</translation>
    </message>
    <message>
        <source>Version is too low!</source>
        <translation>版本过低！</translation>
    </message>
    <message>
        <source>Unzip the package fails!</source>
        <translation>解压升级包失败！</translation>
    </message>
    <message>
        <source>Upgrade package error!</source>
        <translation>升级包错误！</translation>
    </message>
    <message>
        <source>Unknow!</source>
        <translation>未知！</translation>
    </message>
</context>
<context>
    <name>KTreeWidget</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
</context>
<context>
    <name>Ky</name>
    <message>
        <source>Cannot read the media file %1: %2</source>
        <translation>无法读取媒体文件 %1：%2</translation>
    </message>
    <message>
        <source>Cannot copy %1 into %2: %3</source>
        <translation>无法将 %1 复制到 %2：%3</translation>
    </message>
    <message>
        <source>Nothing to generate.</source>
        <translation>没有可生成的内容。</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; is not ready for output.</source>
        <translation>屏幕“%1”尚未准备好输出。</translation>
    </message>
</context>
<context>
    <name>Ky::KAnimPlugin::KAnimPlugin</name>
    <message>
        <source>Gif</source>
        <translation>动画</translation>
    </message>
    <message>
        <source>Please Select GIF Files</source>
        <translation>请选择GIF文件</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 Don&apos;t Support the GIF Format!</source>
        <translation>%1 不是受支持的GIF格式！</translation>
    </message>
</context>
<context>
    <name>Ky::KAppConfig</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>Ky::KBorderEdit</name>
    <message>
        <source>Border</source>
        <translation>边框</translation>
    </message>
    <message>
        <source>Multicolour</source>
        <translation>多色</translation>
    </message>
    <message>
        <source>Three-colour</source>
        <translation>三色</translation>
    </message>
    <message>
        <source>Single-colour</source>
        <translation>单色</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>样式：</translation>
    </message>
    <message>
        <source>Pattern:</source>
        <translation>图案：</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Effect:</source>
        <translation>特效：</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度：</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
</context>
<context>
    <name>Ky::KBrightSetting</name>
    <message>
        <source>Time Strategy %1</source>
        <translation>时间策略 %1</translation>
    </message>
    <message>
        <source>Brightness Setting</source>
        <translation>亮度设置</translation>
    </message>
    <message>
        <source>Connected Device:</source>
        <translation>已连接设备：</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Select the default settings:</source>
        <translation>选择默认设置：</translation>
    </message>
    <message>
        <source>This feature requires an external light sensor, make sure you are connected!</source>
        <translation>此功能需要外接光感传感器，请确认已连接！</translation>
    </message>
    <message>
        <source>network port:</source>
        <translation>网口：</translation>
    </message>
    <message>
        <source>not distinguish network port</source>
        <translation>不区分网口</translation>
    </message>
    <message>
        <source>network port 1</source>
        <translation>网口1</translation>
    </message>
    <message>
        <source>network port 2</source>
        <translation>网口2</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>You can customize the brightness of the time period</source>
        <translation>您可以自定义时间段的亮度</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 and %2 have overlap region. Please reset!</source>
        <translation>%1 与 %2 存在重叠区间，请重新设置！</translation>
    </message>
    <message>
        <source>Please select one or more of the time!</source>
        <translation>请选择一个或多个时间段！</translation>
    </message>
    <message>
        <source>The maximum strategy is not more than %1.</source>
        <translation>策略最多不超过 %1 条。</translation>
    </message>
    <message>
        <source>Getting Bright...</source>
        <translation>正在获取亮度...</translation>
    </message>
    <message>
        <source>Get Bright Success!</source>
        <translation>获取亮度成功！</translation>
    </message>
    <message>
        <source>Sending Bright...</source>
        <translation>正在发送亮度...</translation>
    </message>
    <message>
        <source>Set Bright Success!</source>
        <translation>设置亮度成功！</translation>
    </message>
</context>
<context>
    <name>Ky::KColorButton</name>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
</context>
<context>
    <name>Ky::KControllerModels</name>
    <message>
        <source>Q741: two-port controller for small and medium signs; can be cascaded. Up to 655,360 pixels, 4096 pixels wide or 1024 high.</source>
        <translation>Q741：双端口控制卡，适用于中小型显示屏，支持级联。最大带载 655,360 像素，最宽 4096 像素或最高 1024 像素。</translation>
    </message>
    <message>
        <source>Q742: four-port controller with audio output; can be cascaded. Up to 1,310,720 pixels, 4096 pixels wide or 2048 high.</source>
        <translation>Q742：四端口控制卡，带音频输出，支持级联。最大带载 1,310,720 像素，最宽 4096 像素或最高 2048 像素。</translation>
    </message>
    <message>
        <source>Q743: eight-port controller with audio output for large signs; can be cascaded. Up to 2,621,440 pixels, 4096 pixels wide or high.</source>
        <translation>Q743：八端口控制卡，带音频输出，适用于大型显示屏，支持级联。最大带载 2,621,440 像素，最宽或最高 4096 像素。</translation>
    </message>
    <message>
        <source>V7: single-port controller for strip signs. Pictures are scaled to the area before sending. Up to 196,608 pixels, 2048 wide or 256 high.</source>
        <translation>V7：单端口控制卡，适用于条形屏。图片在发送前缩放至区域大小。最大带载 196,608 像素，最宽 2048 像素或最高 256 像素。</translation>
    </message>
    <message>
        <source>N5: compact single-port controller. Pictures are scaled to the area before sending. Up to 131,072 pixels, 1024 wide or 512 high.</source>
        <translation>N5：小型单端口控制卡。图片在发送前缩放至区域大小。最大带载 131,072 像素，最宽 1024 像素或最高 512 像素。</translation>
    </message>
</context>
<context>
    <name>Ky::KEffectNode</name>
    <message>
        <source>Move Left</source>
        <translation>左移</translation>
    </message>
    <message>
        <source>Move Right</source>
        <translation>右移</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Cover Left</source>
        <translation>左覆盖</translation>
    </message>
    <message>
        <source>Cover Right</source>
        <translation>右覆盖</translation>
    </message>
    <message>
        <source>Cover Up</source>
        <translation>上覆盖</translation>
    </message>
    <message>
        <source>Cover Down</source>
        <translation>下覆盖</translation>
    </message>
    <message>
        <source>Top Left Cover</source>
        <translation>左上覆盖</translation>
    </message>
    <message>
        <source>Bottom Left Covert</source>
        <translation>左下覆盖</translation>
    </message>
    <message>
        <source>Top Right Cover</source>
        <translation>右上覆盖</translation>
    </message>
    <message>
        <source>Bottom Right Cover</source>
        <translation>右下覆盖</translation>
    </message>
    <message>
        <source>Open From Middle</source>
        <translation>从中间展开</translation>
    </message>
    <message>
        <source>Up Down Open</source>
        <translation>上下展开</translation>
    </message>
    <message>
        <source>Close From Middle</source>
        <translation>向中间合拢</translation>
    </message>
    <message>
        <source>Up Down Close</source>
        <translation>上下合拢</translation>
    </message>
    <message>
        <source>Gradual Change</source>
        <translation>渐变</translation>
    </message>
    <message>
        <source>Horizontal Blinds</source>
        <translation>水平百叶窗</translation>
    </message>
    <message>
        <source>Vertical Blinds</source>
        <translation>垂直百叶窗</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Immediate Show</source>
        <translation>立即显示</translation>
    </message>
    <message>
        <source>Immediate Clear</source>
        <translation>立即清除</translation>
    </message>
    <message>
        <source>Don&apos;t Clear Screen</source>
        <translation>不清屏</translation>
    </message>
</context>
<context>
    <name>Ky::KEffectPanel</name>
    <message>
        <source>File Attribute</source>
        <translation>文件属性</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>帧数</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>停留时间</translation>
    </message>
    <message>
        <source>0.1S</source>
        <translation>0.1秒</translation>
    </message>
    <message>
        <source>No Effect</source>
        <translation>无特效</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>File %1 not found!</source>
        <translation>文件 %1 未找到！</translation>
    </message>
</context>
<context>
    <name>Ky::KExportUsb</name>
    <message>
        <source>Exporting to U-disk</source>
        <translation>导出到U盘</translation>
    </message>
    <message>
        <source>Total Space</source>
        <translation>总空间</translation>
    </message>
    <message>
        <source>Free Space</source>
        <translation>可用空间</translation>
    </message>
    <message>
        <source>Need Space</source>
        <translation>所需空间</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>拷贝</translation>
    </message>
    <message>
        <source>Plug and play. While pull out, program in the Flash on board will go on playing.</source>
        <translation>即插即播。拔出后，板载Flash中的节目继续播放。</translation>
    </message>
    <message>
        <source>Copy the program from U-disk to Flash on board.</source>
        <translation>将节目从U盘拷贝到板载Flash。</translation>
    </message>
    <message>
        <source>The program is too large to &quot;Copy&quot;, select &quot;Play&quot;!</source>
        <translation>节目太大，无法“拷贝”，请选择“播放”！</translation>
    </message>
    <message>
        <source>Other Setting</source>
        <translation>其他设置</translation>
    </message>
    <message>
        <source>Export Port 1 Setting File</source>
        <translation>导出网口1设置文件</translation>
    </message>
    <message>
        <source>Export Port 2 Setting File</source>
        <translation>导出网口2设置文件</translation>
    </message>
    <message>
        <source>Correct Time by U-disk</source>
        <translation>U盘校时</translation>
    </message>
    <message>
        <source>Set this time for LED display system time.</source>
        <translation>将此时间设为LED显示屏系统时间。</translation>
    </message>
    <message>
        <source>Export Brightness Setting File</source>
        <translation>导出亮度设置文件</translation>
    </message>
    <message>
        <source>Export Firmware</source>
        <translation>导出固件</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Calculating the space of the U-disk</source>
        <translation>正在计算U盘空间</translation>
    </message>
    <message>
        <source>Nothing to generate.</source>
        <translation>没有可生成的内容。</translation>
    </message>
    <message>
        <source>No U-disk detected!</source>
        <translation>未检测到U盘！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Brightness configuration file does not exist!</source>
        <translation>亮度配置文件不存在！</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>正在导出</translation>
    </message>
    <message>
        <source>Export finish,Please pull out U disk!</source>
        <translation>导出完成，请拔出U盘！</translation>
    </message>
    <message>
        <source>Please select a setting file</source>
        <translation>请选择设置文件</translation>
    </message>
    <message>
        <source>Setting file(*)</source>
        <translation>设置文件(*)</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Firmware (*.bin)</source>
        <translation>固件 (*.bin)</translation>
    </message>
    <message>
        <source>Data is currently being processed, please wait. . .</source>
        <translation>正在处理数据，请稍候. . .</translation>
    </message>
    <message>
        <source>Cannot copy %1 to %2.</source>
        <translation>无法将 %1 复制到 %2。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The U-disk %1 is not there.</source>
        <translation>U盘 %1 不存在。</translation>
    </message>
    <message>
        <source>Cannot read %1: the file does not exist.</source>
        <translation>无法读取 %1：文件不存在。</translation>
    </message>
    <message>
        <source>Cannot remove the old folder %1.</source>
        <translation>无法删除旧文件夹 %1。</translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>Copy complete!</source>
        <translation>拷贝完成！</translation>
    </message>
    <message>
        <source>Upgrade Successful!</source>
        <translation>升级成功！</translation>
    </message>
    <message>
        <source>Upgrade Fails!</source>
        <translation>升级失败！</translation>
    </message>
    <message>
        <source>Device Not Match!</source>
        <translation>设备不匹配！</translation>
    </message>
    <message>
        <source>There exists a single files larger than 4G, please U disk into NTFS and then try again!</source>
        <translation>存在大于4G的单个文件，请将U盘格式化为NTFS后重试！</translation>
    </message>
    <message>
        <source>Insufficient Disk Space!Lack</source>
        <translation>磁盘空间不足！缺少</translation>
    </message>
    <message>
        <source> .</source>
        <translation> 。</translation>
    </message>
</context>
<context>
    <name>Ky::KFrame</name>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Twinkle</source>
        <translation>闪烁</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>静止</translation>
    </message>
</context>
<context>
    <name>Ky::KFramePanel</name>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>区域</translation>
    </message>
    <message>
        <source>Lock size</source>
        <translation>锁定大小</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X：</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y：</translation>
    </message>
    <message>
        <source>Width:</source>
        <translation>宽度：</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度：</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度：</translation>
    </message>
</context>
<context>
    <name>Ky::KFramePlugin</name>
    <message>
        <source>Area</source>
        <translation>区域</translation>
    </message>
</context>
<context>
    <name>Ky::KGenerator</name>
    <message>
        <source>No project to generate %1 from.</source>
        <translation>没有可用于生成 %1 的工程。</translation>
    </message>
    <message>
        <source>No file list for %1.</source>
        <translation>%1 没有文件列表。</translation>
    </message>
    <message>
        <source>Nothing to copy to %1.</source>
        <translation>没有要复制到 %1 的内容。</translation>
    </message>
</context>
<context>
    <name>Ky::KImagePlugin::KImagePlugin</name>
    <message>
        <source>Photo</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Load [</source>
        <translation>加载 [</translation>
    </message>
    <message>
        <source>] Failure! File is corrupted?</source>
        <translation>] 失败！文件是否已损坏？</translation>
    </message>
    <message>
        <source>Choose Image File</source>
        <translation>选择图片文件</translation>
    </message>
    <message>
        <source>] Failure! The picture is too large: %1 x %2 pixels, more than %3 megapixels.</source>
        <translation>] 失败！图片过大：%1 x %2 像素，超过 %3 百万像素。</translation>
    </message>
</context>
<context>
    <name>Ky::KImagePlugin::KPhotoClient</name>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>KeepRatio</source>
        <translation>保持比例</translation>
    </message>
    <message>
        <source>Choose Image File</source>
        <translation>选择图片文件</translation>
    </message>
</context>
<context>
    <name>Ky::KMediaProbe</name>
    <message>
        <source>Cannot play %1: no such file</source>
        <translation>无法播放 %1：文件不存在</translation>
    </message>
    <message>
        <source>Cannot play %1: the file is empty</source>
        <translation>无法播放 %1：文件为空</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc did not start</source>
        <translation>无法播放 %1：libvlc 未能启动</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot open it</source>
        <translation>无法播放 %1：libvlc 无法打开该文件</translation>
    </message>
    <message>
        <source>Cannot play %1: it holds no picture or sound libvlc can decode</source>
        <translation>无法播放 %1：其中没有 libvlc 能解码的画面或声音</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot read it</source>
        <translation>无法播放 %1：libvlc 无法读取该文件</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc gave no answer in time</source>
        <translation>无法播放 %1：libvlc 未能及时响应</translation>
    </message>
</context>
<context>
    <name>Ky::KModel</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Open %1 error!</source>
        <translation>打开 %1 出错！</translation>
    </message>
    <message>
        <source>Nothing to generate.</source>
        <translation>没有可生成的内容。</translation>
    </message>
    <message>
        <source>No output directory.</source>
        <translation>未指定输出目录。</translation>
    </message>
    <message>
        <source>Cannot create the directory %1.</source>
        <translation>无法创建目录 %1。</translation>
    </message>
    <message>
        <source>The media file %1 was not written.</source>
        <translation>媒体文件 %1 未写入。</translation>
    </message>
    <message>
        <source>The media file %1 of &quot;%2&quot; is missing.</source>
        <translation>&quot;%2&quot; 的媒体文件 %1 缺失。</translation>
    </message>
    <message>
        <source>The item &quot;%1&quot; is of the kind %2, which is not installed; its media cannot be generated.</source>
        <translation>元素 &quot;%1&quot; 的类型 %2 未安装，无法生成其媒体文件。</translation>
    </message>
    <message>
        <source>%1 is not a directory.</source>
        <translation>%1 不是目录。</translation>
    </message>
    <message>
        <source>Cannot set aside the earlier content of %1.</source>
        <translation>无法暂存 %1 中原有的内容。</translation>
    </message>
    <message>
        <source>Cannot open %1: no project reader.</source>
        <translation>无法打开 %1：没有可用的项目读取器。</translation>
    </message>
    <message>
        <source>Nothing to save to %1.</source>
        <translation>没有可保存到 %1 的内容。</translation>
    </message>
    <message>
        <source>Nothing to export.</source>
        <translation>没有可导出的内容。</translation>
    </message>
    <message>
        <source>The screen &quot;%1&quot; has no project file yet.</source>
        <translation>屏幕 &quot;%1&quot; 尚无项目文件。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Cannot export to %1: %2</source>
        <translation>无法导出到 %1：%2</translation>
    </message>
</context>
<context>
    <name>Ky::KScenePanel</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Play the areas a number of times</source>
        <translation>各区域播放指定次数</translation>
    </message>
    <message>
        <source>Play for a fixed time</source>
        <translation>播放固定时长</translation>
    </message>
    <message>
        <source> times</source>
        <translation> 次</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>模式：</translation>
    </message>
    <message>
        <source>Play time:</source>
        <translation>播放时长：</translation>
    </message>
    <message>
        <source>Passes:</source>
        <translation>播放次数：</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>No picture</source>
        <translation>未选择图片</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>颜色：</translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation>图片：</translation>
    </message>
    <message>
        <source>Opacity:</source>
        <translation>不透明度：</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>播放计划</translation>
    </message>
    <message>
        <source>to</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>周一</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>周二</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>周三</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>周四</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>周五</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>周六</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>周日</translation>
    </message>
    <message>
        <source>Only in these months</source>
        <translation>仅在以下月份</translation>
    </message>
    <message>
        <source>Daily:</source>
        <translation>每天：</translation>
    </message>
    <message>
        <source>Weekdays:</source>
        <translation>星期：</translation>
    </message>
    <message>
        <source>Select Background Picture</source>
        <translation>选择背景图片</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.bmp *.gif)</source>
        <translation>图片 (*.png *.jpg *.jpeg *.bmp *.gif)</translation>
    </message>
    <message>
        <source>Show on every program</source>
        <translation>在所有节目中显示</translation>
    </message>
    <message>
        <source>Only the first program of a screen can be shown on every program.</source>
        <translation>只有屏幕的第一个节目可以在所有节目中显示。</translation>
    </message>
</context>
<context>
    <name>Ky::KScenePlugin</name>
    <message>
        <source>Program</source>
        <translation>节目</translation>
    </message>
</context>
<context>
    <name>Ky::KScreenPlugin</name>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
</context>
<context>
    <name>Ky::KScreenSetting</name>
    <message>
        <source>Screen Parameters Setting</source>
        <translation>屏幕参数设置</translation>
    </message>
    <message>
        <source>Connected Device</source>
        <translation>已连接设备</translation>
    </message>
    <message>
        <source>No controller found</source>
        <translation>未找到控制卡</translation>
    </message>
    <message>
        <source>Use Device Setting</source>
        <translation>使用设备参数</translation>
    </message>
    <message>
        <source>Device Type</source>
        <translation>设备型号</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The Screen Size Has Changed, Synchronized To The Project ?</source>
        <translation>屏幕尺寸已更改，是否同步到项目？</translation>
    </message>
</context>
<context>
    <name>Ky::KShow</name>
    <message>
        <source>Create Renderer Fail !Make sure that the system has been installed DirectX9.</source>
        <translation>创建渲染器失败！请确认系统已安装 DirectX9。</translation>
    </message>
    <message>
        <source>Init Renderer Fail!Make sure that the graphics driver is operating normally.</source>
        <translation>初始化渲染器失败！请确认显卡驱动工作正常。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Horizontally Middle</source>
        <translation>水平居中</translation>
    </message>
    <message>
        <source>Vertically Middle</source>
        <translation>垂直居中</translation>
    </message>
    <message>
        <source>To Left</source>
        <translation>靠左</translation>
    </message>
    <message>
        <source>To Right</source>
        <translation>靠右</translation>
    </message>
    <message>
        <source>To Top</source>
        <translation>靠上</translation>
    </message>
    <message>
        <source>To Bootom</source>
        <translation>靠下</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Horizontally Full Screen</source>
        <translation>水平全屏</translation>
    </message>
    <message>
        <source>Horizontally 1/2</source>
        <translation>水平 1/2</translation>
    </message>
    <message>
        <source>Horizontally 1/3</source>
        <translation>水平 1/3</translation>
    </message>
    <message>
        <source>Horizontally 1/4</source>
        <translation>水平 1/4</translation>
    </message>
    <message>
        <source>Vertically Full Screen</source>
        <translation>垂直全屏</translation>
    </message>
    <message>
        <source>Vertically1/2</source>
        <translation>垂直 1/2</translation>
    </message>
    <message>
        <source>Vertically1/3</source>
        <translation>垂直 1/3</translation>
    </message>
    <message>
        <source>Vertically1/4</source>
        <translation>垂直 1/4</translation>
    </message>
</context>
<context>
    <name>Ky::KTextPlugin::KTextClient</name>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Look</source>
        <translation>外观</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>靠上</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>靠下</translation>
    </message>
    <message>
        <source>Hollow</source>
        <translation>空心字</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>描边</translation>
    </message>
    <message>
        <source>Outline colour</source>
        <translation>描边颜色</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>方式</translation>
    </message>
    <message>
        <source>Static pages</source>
        <translation>静态翻页</translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation>向左滚动</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>向上滚动</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source> px/s</source>
        <translation> 像素/秒</translation>
    </message>
    <message>
        <source>Head to tail</source>
        <translation>首尾相接</translation>
    </message>
    <message>
        <source>By count</source>
        <translation>按次数</translation>
    </message>
    <message>
        <source>By time</source>
        <translation>按时长</translation>
    </message>
    <message>
        <source> times</source>
        <translation> 次</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>特效</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Hold</source>
        <translation>停留时间</translation>
    </message>
    <message>
        <source> x 0.1S</source>
        <translation> x 0.1秒</translation>
    </message>
</context>
<context>
    <name>Ky::KTextPlugin::KTextEditBar</name>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Font size in pixels</source>
        <translation>字号（像素）</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Line spacing</source>
        <translation>行距</translation>
    </message>
</context>
<context>
    <name>Ky::KTextPlugin::KTextPlugin</name>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
</context>
<context>
    <name>Ky::KTreeWidget</name>
    <message>
        <source>New Screen</source>
        <translation>新建屏幕</translation>
    </message>
    <message>
        <source>SourceFile</source>
        <translation>素材文件</translation>
    </message>
    <message>
        <source>Add %1</source>
        <translation>添加%1</translation>
    </message>
    <message>
        <source>New %1</source>
        <translation>新建%1</translation>
    </message>
    <message>
        <source>All suport</source>
        <translation>所有支持的文件</translation>
    </message>
    <message>
        <source>All (*.*)</source>
        <translation>所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Save as ...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Save %1 ?</source>
        <translation>是否保存 %1？</translation>
    </message>
    <message>
        <source>%1 is changed save it?</source>
        <translation>%1 已修改，是否保存？</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Directory &quot;TessalyExport&quot; is not empty, select &quot;OK&quot; will delete its contents, select &quot;Cancel&quot; will terminate the export!</source>
        <translation>目录 &quot;TessalyExport&quot; 不为空。选择 &quot;OK&quot; 将删除其中的内容，选择 &quot;Cancel&quot; 将终止导出！</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Delete %1 ?</source>
        <translation>确定删除 %1？</translation>
    </message>
    <message>
        <source>This function is not available yet.</source>
        <translation>此功能暂不可用。</translation>
    </message>
    <message>
        <source>Please Create A Screen First!</source>
        <translation>请先新建屏幕！</translation>
    </message>
    <message>
        <source>These media files of %1 are missing:
%2</source>
        <translation>%1 的以下媒体文件缺失：
%2</translation>
    </message>
    <message>
        <source>Please add an area first.</source>
        <translation>请先添加区域。</translation>
    </message>
    <message>
        <source>No content kind takes these files:
%1</source>
        <translation>没有内容类型能接受以下文件：
%1</translation>
    </message>
    <message>
        <source>The project is not ready, please wait...</source>
        <translation>工程尚未就绪，请稍候...</translation>
    </message>
    <message>
        <source>No U-disk detected!</source>
        <translation>未检测到U盘！</translation>
    </message>
    <message>
        <source>Program: %1 is not ready.</source>
        <translation>节目：%1 尚未就绪。</translation>
    </message>
    <message>
        <source>Do you want to send other programs?</source>
        <translation>是否发送其他节目？</translation>
    </message>
</context>
<context>
    <name>Ky::KVideoGrab</name>
    <message>
        <source>Cannot show %1 at %2 x %3 pixels</source>
        <translation>无法以 %2 x %3 像素显示 %1</translation>
    </message>
    <message>
        <source>Cannot show %1: it holds no picture</source>
        <translation>无法显示 %1：其中没有画面</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc did not start</source>
        <translation>无法播放 %1：libvlc 未能启动</translation>
    </message>
    <message>
        <source>Cannot show %1: libvlc decoded no frame of it</source>
        <translation>无法显示 %1：libvlc 未能解码出任何一帧</translation>
    </message>
</context>
<context>
    <name>Ky::KVideoPlugin::KVideoClient</name>
    <message>
        <source>File Attribute</source>
        <translation>文件属性</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation>文件路径</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>KeepRatio</source>
        <translation>保持比例</translation>
    </message>
    <message>
        <source>Sound only</source>
        <translation>仅声音</translation>
    </message>
    <message>
        <source>Choose Video File</source>
        <translation>选择视频文件</translation>
    </message>
</context>
<context>
    <name>Ky::KVideoPlugin::KVideoPlugin</name>
    <message>
        <source>Video and sound</source>
        <translation>视频和声音</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Choose Video File</source>
        <translation>选择视频文件</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>Ky::KWorkbench</name>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Setting</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Control</source>
        <translation>控制(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>语言(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>To U-disk</source>
        <translation>导出到U盘</translation>
    </message>
    <message>
        <source>Tessaly</source>
        <translation>Tessaly</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Device Connect:</source>
        <translation>设备已连接：</translation>
    </message>
    <message>
        <source>Device Disconnect:</source>
        <translation>设备已断开：</translation>
    </message>
    <message>
        <source>No Device Connect!</source>
        <translation>未连接设备！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>%1 is running!</source>
        <translation>%1 正在运行！</translation>
    </message>
    <message>
        <source>Please Select A Screen!</source>
        <translation>请选择一个屏幕！</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>关于 %1</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>版本 </translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Save As ...</source>
        <translation>另存为(&amp;S)...</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>Screen Setting</source>
        <translation>屏幕设置</translation>
    </message>
    <message>
        <source>Hardware Setting</source>
        <translation>硬件设置</translation>
    </message>
    <message>
        <source>System Setting</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Search Setting</source>
        <translation>搜索设置</translation>
    </message>
    <message>
        <source>Server Setting</source>
        <translation>服务器设置</translation>
    </message>
    <message>
        <source>Device Bind</source>
        <translation>设备绑定</translation>
    </message>
    <message>
        <source>Boot Screen</source>
        <translation>开机画面</translation>
    </message>
    <message>
        <source>Brightness Setting</source>
        <translation>亮度设置</translation>
    </message>
    <message>
        <source>Time Correction</source>
        <translation>校正时间</translation>
    </message>
    <message>
        <source>Device Reboot</source>
        <translation>重启设备</translation>
    </message>
    <message>
        <source>Cluster Sending</source>
        <translation>批量发送</translation>
    </message>
    <message>
        <source>Exporting to U-disk</source>
        <translation>导出到U盘</translation>
    </message>
    <message>
        <source>Screen Testing</source>
        <translation>屏幕测试</translation>
    </message>
    <message>
        <source>Update Device Name</source>
        <translation>修改设备名称</translation>
    </message>
    <message>
        <source>Firmware Updating</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Mac Updating</source>
        <translation>修改MAC地址</translation>
    </message>
    <message>
        <source>Device Network Information</source>
        <translation>设备网络信息</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>Ky::KXmlDataAccess</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Read [</source>
        <translation>读取 [</translation>
    </message>
    <message>
        <source>] error! Insufficient permissions? Please try to run the program as an administrator</source>
        <translation>] 出错！权限不足？请尝试以管理员身份运行程序</translation>
    </message>
    <message>
        <source>nothing to write</source>
        <translation>没有可写入的内容</translation>
    </message>
    <message>
        <source>Write [</source>
        <translation>写入 [</translation>
    </message>
    <message>
        <source>the document could not be encoded</source>
        <translation>无法编码该文档</translation>
    </message>
    <message>
        <source>(no type)</source>
        <translation>（无类型）</translation>
    </message>
    <message>
        <source>This project holds items of kinds that are not installed: %1. They are kept and saved back unchanged, but cannot be shown or edited.</source>
        <translation>此项目包含以下未安装类型的元素：%1。这些元素会原样保留并保存，但无法显示或编辑。</translation>
    </message>
    <message>
        <source>the list &quot;%1&quot; of &quot;%2&quot; has the row key &quot;%3&quot;, which is not an XML name</source>
        <translation>&quot;%2&quot; 的列表 &quot;%1&quot; 中的行键 &quot;%3&quot; 不是有效的 XML 名称</translation>
    </message>
    <message>
        <source>%1 is not a project file: %2</source>
        <translation>%1 不是项目文件：%2</translation>
    </message>
    <message>
        <source>%1 is not a project file</source>
        <translation>%1 不是项目文件</translation>
    </message>
    <message>
        <source>%1 is damaged at line %2: %3; only the part before the damage was read</source>
        <translation>%1 在第 %2 行损坏：%3；仅读取了损坏处之前的部分</translation>
    </message>
    <message>
        <source>%1 is a directory, not a project file</source>
        <translation>%1 是目录，不是项目文件</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1：文件不存在</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Nothing to write to %1</source>
        <translation>没有可写入 %1 的内容</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>The node document</source>
        <translation>节点文档</translation>
    </message>
</context>
<context>
    <name>Ky::MediaFile</name>
    <message>
        <source>Cannot copy %1 into %2</source>
        <translation>无法将 %1 复制到 %2</translation>
    </message>
</context>
<context>
    <name>Ky::Player</name>
    <message>
        <source>Cannot play %1: libvlc did not start</source>
        <translation>无法播放 %1：libvlc 未能启动</translation>
    </message>
    <message>
        <source>Cannot play %1: no such file</source>
        <translation>无法播放 %1：文件不存在</translation>
    </message>
    <message>
        <source>Cannot play %1: the file is empty</source>
        <translation>无法播放 %1：文件为空</translation>
    </message>
    <message>
        <source>Cannot show %1 in a place of %2 x %3 pixels</source>
        <translation>无法在 %2 x %3 像素的位置显示 %1</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot open it</source>
        <translation>无法播放 %1：libvlc 无法打开该文件</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc cannot open or decode it</source>
        <translation>无法播放 %1：libvlc 无法打开或解码该文件</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc found no sound in it (damaged, or not a media file)</source>
        <translation>无法播放 %1：libvlc 未在其中找到声音（文件已损坏，或不是媒体文件）</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc found no picture or sound in it (damaged, or not a media file)</source>
        <translation>无法播放 %1：libvlc 未在其中找到画面或声音（文件已损坏，或不是媒体文件）</translation>
    </message>
    <message>
        <source>Cannot play %1 to its end: it stops after %2 s of its %3 s (damaged or cut short)</source>
        <translation>无法将 %1 播放到结尾：在其 %3 秒中的第 %2 秒处中断（文件已损坏或被截断）</translation>
    </message>
    <message>
        <source>Cannot play %1: libvlc made no progress for %2 s</source>
        <translation>无法播放 %1：libvlc 已 %2 秒没有进展</translation>
    </message>
</context>
<context>
    <name>Ky::SingleApplication</name>
    <message>
        <source>%1 is already running but does not answer. Close it or wait until it responds, then start it again.</source>
        <translation>%1 已在运行，但没有响应。请关闭它或等待其响应，然后重新启动。</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Kestrova: projects, preview and maintenance for LED display signs.</source>
        <translation>Kestrova：LED 显示屏的项目编辑、预览与维护工具。</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>请尝试 &apos;%1 --help&apos;。</translation>
    </message>
    <message>
        <source>Play the first program once the projects are open.</source>
        <translation>项目打开后播放第一个节目。</translation>
    </message>
    <message>
        <source>Projects to open.</source>
        <translation>要打开的项目。</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 projects fit into the message to the running instance.</source>
        <translation>只有前 %1 个工程（共 %2 个）能交给正在运行的实例。</translation>
    </message>
</context>
</TS>

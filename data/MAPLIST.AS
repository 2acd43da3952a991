30                   view of this list: Asia
-95                  longitude of the view (west positive)
4096                 range of the view (statute miles)
0                    unused
Maps of the station, least detailed first: the last one that covers the view
is drawn. Columns: file name, centre latitude, centre longitude (west
positive), half-extent in minutes of arc, description.
* BEGIN *
WORLD.MAP,0,0,10800, The world
ASIA.MAP,33.5,-102.5,4071, Asia
RU-NAT.MAP,59.46,-103.66,2447, Russian Federation
AFRICA.MAP,1,-17.5,2362, Africa
OCEANIA.MAP,-24,-145,2014, Australia and Oceania
SIBERIA.MAP,64,-120,1657, Siberia
CN-NAT.MAP,36.89,-104.17,1547, China
SEASIA.MAP,6.5,-116.5,1534, Southeast Asia
ID-NAT.MAP,-2.36,-117.15,1389, Indonesia
EUROPE.MAP,53,-10,1327, Europe
EASTASIA.MAP,36,-123,1172, East Asia
SOUTHAS.MAP,21,-79,1117, South Asia
MIDEAST.MAP,27,-44,1067, The Middle East
CENTASIA.MAP,45.5,-67,927, Central Asia
IN-NAT.MAP,21.79,-82.95,870, India
KZ-NAT.MAP,48.18,-66.9,862, Kazakhstan
RU-KYA.MAP,64.75,-96.21,824, Krasnoyarsk Krai
RU-SA.MAP,64.75,-134.15,772, Sakha Republic
MN-NAT.MAP,46.86,-103.84,697, Mongolia
CN-NM.MAP,45.4,-111.63,643, Nei Mongol
SA-NAT.MAP,24.31,-45.12,611, Saudi Arabia
TOKYO3.MAP,35.68,-139.75,600, The region of Tokyo
HONGKON3.MAP,22.3,-114.17,600, The region of Hong Kong
MM-NAT.MAP,19.26,-96.68,591, Myanmar
CN-XZ.MAP,31.88,-88.76,559, Xizang
JAPANKOR.MAP,38,-135,546, Japan and Korea
CN-XJ.MAP,41.76,-84.96,541, Xinjiang
IR-NAT.MAP,32.42,-53.68,518, Iran
RU-KHA.MAP,54.58,-138.83,505, Khabarovsk Krai
TH-NAT.MAP,13.04,-101.49,474, Thailand
VN-NAT.MAP,15.97,-105.81,473, Viet Nam
PK-NAT.MAP,30.44,-69.36,466, Pakistan
TR-NAT.MAP,38.96,-35.44,465, Turkey
JP-NAT.MAP,38.26,-137.69,464, Japan
RU-KAM.MAP,57.89,-165,449, Kamchatka Krai
RU-IRK.MAP,57.7,-107.35,421, Irkutsk Oblast
RU-CHU.MAP,65.97,-174.09,420, Chukotka Autonomous Okrug
UZ-NAT.MAP,41.39,-64.56,410, Uzbekistan
CN-GS.MAP,37.68,-100.74,403, Gansu
RU-KHM.MAP,62.13,-72.6,397, Khanty-Mansi Autonomous Okrug
PH-NAT.MAP,12.53,-121.47,392, Philippines
AF-NAT.MAP,33.93,-67.68,382, Afghanistan
CN-QH.MAP,35.44,-96.23,356, Qinghai
TM-NAT.MAP,38.97,-59.56,354, Turkmenistan
RU-BU.MAP,53.6,-107.79,346, Buryatia
RU-SAK.MAP,49.04,-146.1,346, Sakhalin Oblast
RU-YAN.MAP,67.56,-74.02,346, Yamalo-Nenets Autonomous Okrug
CN-HL.MAP,48.48,-127.98,326, Heilongjiang
YE-NAT.MAP,15.8,-47.85,325, Yemen
MY-NAT.MAP,3.95,-114.4,312, Malaysia
CN-SC.MAP,30.18,-102.95,310, Sichuan
RU-ZAB.MAP,53.78,-114.9,299, Zabaylkasky Krai
RU-AMU.MAP,52.95,-127.26,294, Amur Oblast
LA-NAT.MAP,18.21,-103.89,277, Lao People's Democratic Republic
RU-MAG.MAP,62.58,-154.15,275, Magadan Oblast
IQ-NAT.MAP,33.18,-43.68,271, Iraq
OM-NAT.MAP,20.81,-55.86,269, Oman
KG-NAT.MAP,41.21,-74.78,266, Kyrgyzstan
CN-YN.MAP,25.2,-101.86,262, Yunnan
IN-MP.MAP,23.97,-78.42,258, Madhya Pradesh
CN-SN.MAP,35.65,-108.37,254, Shaanxi
IN-RJ.MAP,26.63,-73.87,253, Rajasthan
IN-MH.MAP,18.82,-76.77,252, Maharashtra
MV-NAT.MAP,3.2,-73.2,251, Maldives
IN-AP.MAP,16.26,-80.76,248, Andhra Pradesh
RU-TOM.MAP,58.34,-82.21,241, Tomsk Oblast
NP-NAT.MAP,28.4,-84.13,231, Nepal
CN-JL.MAP,43.58,-126.47,226, Jilin
CN-GD.MAP,22.87,-113.43,224, Guangdong
CN-GX.MAP,23.89,-108.27,224, Guangxi
IN-KA.MAP,15.01,-76.34,223, Karnataka
IN-UP.MAP,27.14,-80.86,217, Uttar Pradesh
CN-HB.MAP,31.16,-112.25,215, Hubei
CN-HE.MAP,39.33,-116.65,213, Hebei
RU-TY.MAP,51.76,-94,207, Tuva
CN-SD.MAP,36.32,-118.75,206, Shandong
IN-CT.MAP,20.94,-82.31,206, Chhattisgarh
RU-PRI.MAP,45.37,-134.73,201, Primorsky Krai
CN-SX.MAP,37.66,-112.39,200, Shanxi
TJ-NAT.MAP,38.86,-71.26,195, Tajikistan
BD-NAT.MAP,23.69,-90.35,192, Bangladesh
RU-SVE.MAP,59.03,-61.73,192, Sverdlovsk Oblast
IN-AN.MAP,10.8,-93.04,187, Andaman and Nicobar Islands
IN-OR.MAP,20.18,-84.43,186, Odisha
IN-AS.MAP,26.06,-92.86,185, Assam
IN-WB.MAP,24.41,-87.85,183, West Bengal
RU-NVS.MAP,55.27,-80.09,183, Novosibirsk Oblast
CN-JX.MAP,27.28,-116.03,182, Jiangxi
SY-NAT.MAP,34.82,-38.99,181, Syria
RU-ALT.MAP,52.53,-82.49,181, Altai Krai
IN-GJ.MAP,22.41,-71.48,180, Gujarat
CN-HN.MAP,27.38,-111.52,179, Hunan
IN-TN.MAP,10.81,-78.29,178, Tamil Nadu
RU-TYU.MAP,57.54,-70.04,178, Tyumen Oblast
KR-NAT.MAP,35.9,-127.85,177, Republic of Korea
KP-NAT.MAP,40.34,-127.5,174, Democratic People's Republic of Korea
CN-GZ.MAP,26.92,-106.58,173, Guizhou
CN-LN.MAP,41.11,-122.38,173, Liaoning
CN-AH.MAP,32.03,-117.26,172, Anhui
CN-HA.MAP,33.88,-113.5,170, Henan
KH-NAT.MAP,12.55,-104.98,169, Cambodia
IN-AR.MAP,28.06,-94.48,169, Arunachal Pradesh
RU-OMS.MAP,56.01,-73.36,168, Omsk Oblast
GE-NAT.MAP,42.31,-43.37,161, Georgia
AE-NAT.MAP,24.29,-53.74,157, United Arab Emirates
IN-JK.MAP,33.89,-76.66,157, Jammu and Kashmir
CN-FJ.MAP,25.96,-118.14,155, Fujian
RU-KEM.MAP,54.53,-86.95,154, Kemerovo Oblast
CN-JS.MAP,32.95,-119.14,153, Jiangsu
IN-KL.MAP,10.54,-76.13,148, Kerala
IN-BR.MAP,25.9,-85.8,147, Bihar
RU-CHE.MAP,54.2,-60.25,145, Chelyabinsk Oblast
IN-JH.MAP,23.66,-85.65,140, Jharkhand
CN-CQ.MAP,30.19,-107.74,139, Chongqing
JO-NAT.MAP,31.28,-37.14,138, Jordan
CN-NX.MAP,37.31,-105.97,137, Ningxia
RU-KK.MAP,53.36,-89.87,136, Khakassia
AZ-NAT.MAP,40.15,-47.69,134, Azerbaijan
CN-ZJ.MAP,29.17,-120.08,133, Zhejiang
LK-NAT.MAP,7.87,-80.79,130, Sri Lanka
IL-NAT.MAP,31.39,-34.97,126, Israel
RU-KGN.MAP,55.53,-65.31,123, Kurgan Oblast
RU-AL.MAP,50.86,-86.92,121, Altai Republic
IN-LD.MAP,9.99,-72.88,115, Lakshadweep
TW-NAT.MAP,23.6,-121.02,113, Taiwan
CN-TW.MAP,23.6,-121.02,113, Taiwan
IN-HR.MAP,29.29,-76.03,109, Haryana
TL-NAT.MAP,-8.82,-125.67,108, Timor-Leste
IN-PB.MAP,31.06,-75.4,102, Punjab
BT-NAT.MAP,27.52,-90.44,100, Bhutan
IN-UT.MAP,30.09,-79.29,100, Uttarakhand
TOKYO2.MAP,35.68,-139.75,100, Around Tokyo
MUMBAI2.MAP,19.07,-72.88,100, Around Mumbai
DELHI2.MAP,28.63,-77.22,100, Around Delhi
SHANGHA2.MAP,31.23,-121.47,100, Around Shanghai
HONGKON2.MAP,22.3,-114.17,100, Around Hong Kong
SINGAPO2.MAP,1.35,-103.82,100, Around Singapore
IN-HP.MAP,31.82,-77.29,97, Himachal Pradesh
RU-YEV.MAP,48.57,-132.71,96, Jewish Autonomous Oblast
IN-ML.MAP,25.58,-91.31,90, Meghalaya
IN-MZ.MAP,23.23,-92.85,87, Mizoram
AM-NAT.MAP,40.07,-45.04,84, Armenia
CN-HI.MAP,19.16,-109.83,78, Hainan
IO-NAT.MAP,-6.34,-71.87,76, British Indian Ocean Territory
IN-DD.MAP,20.68,-71.77,71, Daman and Diu
IN-MN.MAP,24.77,-93.86,65, Manipur
IN-NL.MAP,26.12,-94.29,64, Nagaland
QA-NAT.MAP,25.32,-51.2,59, Qatar
CN-TJ.MAP,39.41,-117.39,59, Tianjin
LB-NAT.MAP,33.87,-35.88,58, Lebanon
KW-NAT.MAP,29.31,-47.49,57, Kuwait
CN-BJ.MAP,40.25,-116.46,57, Beijing
IN-TR.MAP,23.74,-91.75,56, Tripura
PS-NAT.MAP,31.89,-34.9,48, Palestine
BN-NAT.MAP,4.53,-114.72,47, Brunei Darussalam
IN-PY.MAP,11.42,-79.75,44, Puducherry
TOKYO.MAP,35.68,-139.75,40, Tokyo
MUMBAI.MAP,19.07,-72.88,40, Mumbai
DELHI.MAP,28.63,-77.22,40, Delhi
SHANGHAI.MAP,31.23,-121.47,40, Shanghai
HONGKONG.MAP,22.3,-114.17,40, Hong Kong
SINGAPOR.MAP,1.35,-103.82,40, Singapore
IN-SK.MAP,27.61,-88.47,39, Sikkim
IN-GA.MAP,15.35,-74.01,35, Goa
BH-NAT.MAP,26.04,-50.53,22, Bahrain
CX-NAT.MAP,-10.5,-105.63,20, Christmas Island
IN-DN.MAP,20.21,-73.08,20, Dadra and Nagar Haveli
